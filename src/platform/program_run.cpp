#include "platform/program_run.h"

#include "platform/child_process.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads `from` to its end, or until the deadline; false when the deadline came first.
bool read_all(int from, std::string& output, std::chrono::steady_clock::time_point deadline)
{
    char chunk[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd wait_for{from, POLLIN, 0};
        const int ready = poll(&wait_for, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t got = read(from, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return true;
        output.append(chunk, static_cast<std::size_t>(got));
    }
}

} // namespace

ProgramRun run_program(const std::vector<std::string>& arguments, int time_limit_ms)
{
    ProgramRun run;
    if (arguments.empty() || arguments.front().empty())
        return run;
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0)
        return run;
    const pid_t process = start_child({.arguments = arguments,
                                       .working_dir = {},
                                       .own_session = false,
                                       .output_fd = pipe_ends[1]});
    close(pipe_ends[1]);
    if (process < 0) {
        close(pipe_ends[0]);
        return run;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(time_limit_ms);
    const bool ended = read_all(pipe_ends[0], run.output, deadline);
    close(pipe_ends[0]);
    if (!ended)
        kill(process, SIGKILL);
    int status = 0;
    while (waitpid(process, &status, 0) < 0 && errno == EINTR) {
    }
    run.succeeded = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}
