#include "download/media_merge.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Starts the program with its standard streams on /dev/null (it must never wait for input) and
// the default signal mask; -1 when it could not be started.
pid_t spawn(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t no_signals;
    sigemptyset(&no_signals);
    posix_spawnattr_setsigmask(&attributes, &no_signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    pid_t process = -1;
    if (posix_spawnp(&process, argv[0], &files, &attributes, argv.data(), environ) != 0)
        process = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return process;
}

void remove_quietly(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove(path, error);
}

} // namespace

MediaMerge::MediaMerge(const std::string& ffmpeg, const std::string& video,
                       const std::string& audio, std::string output)
    : output_(std::move(output)), work_file_(output_ + ".part")
{
    // The side file's name does not end in ".mp4", so the container is named explicitly.
    process_ = spawn({ffmpeg, "-nostdin", "-v", "error", "-y", "-i", video, "-i", audio, "-vcodec",
                      "copy", "-acodec", "copy", "-f", "mp4", work_file_});
    if (process_ > 0)
        state_ = State::Running;
}

MediaMerge::~MediaMerge()
{
    if (state_ != State::Running)
        return;
    kill(process_, SIGKILL);
    while (waitpid(process_, nullptr, 0) < 0 && errno == EINTR) {
    }
    remove_quietly(work_file_);
}

MediaMerge::State MediaMerge::poll()
{
    if (state_ != State::Running)
        return state_;
    int status = 0;
    const pid_t ended = waitpid(process_, &status, WNOHANG);
    if (ended == 0 || (ended < 0 && errno == EINTR))
        return state_;
    // Anything else is the end of this merge; a lost child (ended < 0) counts as a failure.
    state_ = ended == process_ ? finish(status) : State::Failed;
    if (state_ == State::Failed)
        remove_quietly(work_file_);
    return state_;
}

MediaMerge::State MediaMerge::finish(int wait_status)
{
    if (!WIFEXITED(wait_status) || WEXITSTATUS(wait_status) != 0)
        return State::Failed;
    std::error_code error;
    const auto written = std::filesystem::file_size(work_file_, error);
    if (error || written == 0)
        return State::Failed;
    // A file that appeared under the output's name meanwhile is the user's: it is not replaced.
    if (std::filesystem::exists(output_, error) || error)
        return State::Failed;
    std::filesystem::rename(work_file_, output_, error);
    return error ? State::Failed : State::Succeeded;
}

std::string ffmpeg_program(const std::string& run_dir)
{
    const std::string beside = run_dir + "/ffmpeg";
    std::error_code error;
    const bool present = std::filesystem::is_regular_file(beside, error);
    return present && access(beside.c_str(), X_OK) == 0 ? beside : "ffmpeg";
}
