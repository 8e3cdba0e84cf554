#include "platform/child_process.h"

#include <QCoreApplication>
#include <QTimer>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// How often an ended child is looked for: short next to what a person notices.
constexpr int child_poll_ms = 50;

// Standard input and error on /dev/null, output on /dev/null or the given descriptor, every
// other descriptor closed, then the working directory.
void set_file_actions(posix_spawn_file_actions_t& files, const ChildStart& start)
{
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    if (start.output_fd >= 0)
        posix_spawn_file_actions_adddup2(&files, start.output_fd, 1);
    else
        posix_spawn_file_actions_adddup2(&files, 2, 1);
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
    if (!start.working_dir.empty())
        posix_spawn_file_actions_addchdir_np(&files, start.working_dir.c_str());
}

// Default signal handling and an empty signal mask, whatever this process set for itself.
void set_attributes(posix_spawnattr_t& attributes, bool own_session)
{
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (own_session)
        flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attributes, flags);
}

} // namespace

pid_t start_child(const ChildStart& start)
{
    if (start.arguments.empty() || start.arguments.front().empty())
        return -1;
    std::vector<char*> argv;
    for (const auto& argument : start.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    set_file_actions(files, start);
    posix_spawnattr_t attributes;
    set_attributes(attributes, start.own_session);
    pid_t process = -1;
    if (posix_spawnp(&process, argv[0], &files, &attributes, argv.data(), environ) != 0)
        process = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return process;
}

void on_child_end(pid_t pid, std::function<void(bool succeeded)> on_end)
{
    // Parented to the application, so a watch still running at exit ends with it.
    auto* watch = new QTimer(QCoreApplication::instance());
    QObject::connect(watch, &QTimer::timeout, watch, [watch, pid, on_end = std::move(on_end)] {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == 0 || (ended < 0 && errno == EINTR))
            return;
        watch->stop();
        watch->deleteLater();
        // A child lost to another wait (ended < 0) counts as a failure.
        const bool succeeded = ended == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (on_end)
            on_end(succeeded);
    });
    watch->start(child_poll_ms);
}

void call_soon(std::function<void()> routine)
{
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(routine));
}
