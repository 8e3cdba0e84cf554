#include "platform/program_run.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Starts the program with its output on the write end of `pipe_ends`; -1 when it cannot start.
pid_t spawn_with_output(const std::vector<std::string>& arguments, const int pipe_ends[2])
{
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, pipe_ends[1], 1);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t process = -1;
    if (posix_spawnp(&process, argv[0], &files, &attributes, argv.data(), environ) != 0)
        process = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return process;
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

} // namespace

ProgramRun run_program(const std::vector<std::string>& arguments, int time_limit_ms)
{
    ProgramRun run;
    if (arguments.empty() || arguments.front().empty())
        return run;
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0)
        return run;
    const pid_t process = spawn_with_output(arguments, pipe_ends);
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
