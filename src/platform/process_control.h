#pragma once

#include <string>
#include <vector>

// Ends every running process of this user whose executable file name or command name equals
// `name` without regard to ASCII case: first politely (SIGTERM), then, for those still running
// after a short wait, by force (SIGKILL). Returns once they are gone or the forced end was sent.
void end_processes_named(const std::string& name);

// Starts `program` with the argument vector `arguments` in `working_dir`, detached: in a session
// of its own, with only standard input, output and error, not waited for, and outliving this
// process. True when it was started.
bool start_detached(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& working_dir);
