#pragma once

#include <string>
#include <vector>

// Ends every running process of this user whose executable (/proc/<pid>/exe) is the file at
// `executable`: first politely (SIGTERM), then, for those still running after a short wait, by
// force (SIGKILL). Processes of other programs are left alone whatever they are called. Returns
// once they are gone or the forced end was sent.
void end_processes_running(const std::string& executable);

// Starts `program` with the argument vector `arguments` in `working_dir`, detached: in a session
// of its own, with only standard input, output and error, not waited for, and outliving this
// process. True when it was started.
bool start_detached(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& working_dir);
