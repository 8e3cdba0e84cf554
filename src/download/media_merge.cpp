#include "download/media_merge.h"

#include "download/mp4_sample_format.h"
#include "platform/child_process.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// The site's id of its Hi-Res (FLAC) audio.
constexpr const char* flac_audio_id = "30251";

void remove_quietly(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove(path, error);
}

// The program `name` in `run_dir` when it holds one, else `name` from the search path.
std::string media_program(const std::string& run_dir, const std::string& name)
{
    const std::string beside = run_dir + "/" + name;
    std::error_code error;
    const bool present = std::filesystem::is_regular_file(beside, error);
    return present && access(beside.c_str(), X_OK) == 0 ? beside : name;
}

} // namespace

MediaMerge::MediaMerge(const std::string& ffmpeg, const std::string& video,
                       const std::string& audio, std::string output, const MergeExtras& extras)
    : output_(std::move(output)), work_file_(output_ + ".part")
{
    // Each input is read as MP4 from its file alone: whatever the bytes look like (a playlist or
    // manifest naming other files or addresses), ffmpeg follows nothing. The side file's name
    // does not end in the output's extension, so the output's container is named explicitly too.
    const std::vector<std::string> mp4_file_only = {"-f", "mp4", "-protocol_whitelist", "file"};
    std::vector<std::string> arguments = {ffmpeg, "-nostdin", "-v", "error", "-y"};
    for (const auto& input : {video, audio}) {
        arguments.insert(arguments.end(), mp4_file_only.begin(), mp4_file_only.end());
        arguments.insert(arguments.end(), {"-i", input});
    }
    const bool matroska = output_.ends_with(".mkv");
    const MergeExtraArguments extra = merge_extra_arguments(extras, matroska);
    arguments.insert(arguments.end(), extra.inputs.begin(), extra.inputs.end());
    arguments.insert(arguments.end(), extra.outputs.begin(), extra.outputs.end());
    arguments.insert(arguments.end(), {"-vcodec", "copy", "-acodec", "copy"});
    // ffmpeg keeps the stream's own "hev1" tag, which many players refuse in MP4; the tag fits
    // HEVC only, so the stream itself says whether it is HEVC. Only the first video stream is
    // tagged: a cover picture may follow it.
    const std::string video_format = mp4_sample_format(video);
    if (!matroska && (video_format == "hev1" || video_format == "hvc1"))
        arguments.insert(arguments.end(), {"-tag:v:0", "hvc1"});
    arguments.insert(arguments.end(), {"-f", matroska ? "matroska" : "mp4", work_file_});
    process_ = start_child({arguments, {}, false});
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

std::string merged_file_extension(const VideoPartSource& source)
{
    return source.audio_quality == flac_audio_id ? ".mkv" : ".mp4";
}

std::string ffmpeg_program(const std::string& run_dir)
{
    return media_program(run_dir, "ffmpeg");
}

std::string ffprobe_program(const std::string& run_dir)
{
    return media_program(run_dir, "ffprobe");
}
