#include "platform/program_run.h"

#include "platform/child_process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int ms_until(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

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

// Waits until `process` has ended or `wait_ms` have passed; false when it still runs. A process
// that cannot be watched counts as still running.
bool ends_within(pid_t process, int wait_ms)
{
    const int handle = static_cast<int>(syscall(SYS_pidfd_open, process, 0));
    if (handle < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (;;) {
        pollfd wait_for{handle, POLLIN, 0};
        const int ready = poll(&wait_for, 1, ms_until(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        close(handle);
        return ready > 0;
    }
}

void reap(pid_t process, int* status)
{
    while (waitpid(process, status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

bool keeps_running(pid_t process, int wait_ms)
{
    if (!ends_within(process, wait_ms))
        return true;
    reap(process, nullptr);
    return false;
}

void end_child(pid_t process)
{
    int status = 0;
    if (waitpid(process, &status, WNOHANG) != 0)
        return; // it has ended already, or it is no child of ours (any more)
    kill(process, SIGTERM);
    if (!ends_within(process, 1000))
        kill(process, SIGKILL);
    reap(process, nullptr);
}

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
    // A program may close its output and still run on: it is waited for until the deadline too.
    const bool ended =
        read_all(pipe_ends[0], run.output, deadline) && ends_within(process, ms_until(deadline));
    close(pipe_ends[0]);
    if (!ended)
        kill(process, SIGKILL);
    int status = 0;
    reap(process, &status);
    run.succeeded = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}
