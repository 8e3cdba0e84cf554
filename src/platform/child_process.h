#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// How a program is started.
struct ChildStart
{
    // The program and its arguments; a program without "/" is looked up on the search path.
    std::vector<std::string> arguments;
    // Where it runs; empty: this process's current directory.
    std::string working_dir;
    // In a session of its own, so it outlives this process and its terminal.
    bool own_session = false;
    // Where its standard output goes; -1: /dev/null. Its standard error is /dev/null either way.
    int output_fd = -1;
};

// Starts a program from an argument vector, never through a shell. Its standard input and error
// are /dev/null, its output goes where `start` says, and it receives no other descriptor of this
// process, whether or not that descriptor was opened close-on-exec. The process id, or -1 when it
// could not be started.
pid_t start_child(const ChildStart& start);

// Reaps child `pid` once it has ended and then calls `on_end(succeeded)`, succeeded being true
// when it exited with status 0. The call comes from the user-interface thread's event loop;
// call this on that thread.
void on_child_end(pid_t pid, std::function<void(bool succeeded)> on_end);

// Calls `routine` from the user-interface thread's event loop, after the current event.
void call_soon(std::function<void()> routine);
