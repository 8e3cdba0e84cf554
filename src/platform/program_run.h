#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// What a finished program left: whether it exited with status 0, and its standard output.
struct ProgramRun
{
    bool succeeded = false;
    std::string output;
};

// Runs a program from an argument vector (never through a shell; a program without "/" is
// looked up on the search path) and waits for it on the calling thread, so call it on a worker.
// Its standard input and error are /dev/null and it receives no other descriptor of this
// process. A program that cannot be started, or that runs longer than `time_limit_ms` (it is then
// killed), does not succeed.
ProgramRun run_program(const std::vector<std::string>& arguments, int time_limit_ms = 15000);

// Whether the started child `process` still runs after `wait_ms`; one that ended is reaped.
bool keeps_running(pid_t process, int wait_ms);

// Ends the started child `process` (politely, then by force after a second) and reaps it;
// nothing happens when it has ended already or is no child of this process.
void end_child(pid_t process);
