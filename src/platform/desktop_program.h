#pragma once

#include "platform/program_run.h"

#include <string>
#include <vector>

// How long a desktop's program (gsettings, qdbus, swww ...) may run before it is ended and counted
// as failed: a desktop that does not answer must not hold the wallpaper work forever.
constexpr int desktop_program_time_limit_ms = 10000;

// Runs a desktop's program from its argument vector with the time limit above.
ProgramRun run_desktop_program(const std::vector<std::string>& arguments);
// Whether it ran and exited with status 0 within the time limit.
bool desktop_program_succeeds(const std::vector<std::string>& arguments);

// Whether an executable file named `name` is on the search path (PATH).
bool program_on_path(const std::string& name);
