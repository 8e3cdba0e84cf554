#include "download/audio_check.h"

#include "platform/child_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <unistd.h>
#include <vector>

namespace {

// The demuxers ffprobe may read the file with: audio containers and the general ones that carry
// audio. Playlist and concatenating demuxers (hls, concat, ...) are not among them, so a playlist
// cannot pass for audio by naming a real song.
constexpr const char* audio_containers = "mp3,aac,mov,matroska,ogg,flac,wav,w64,aiff,caf,asf,ape,"
                                         "wv,tta,mpc,mpc8,dsf,amr,ac3,eac3,dts,truehd,mlp,tak,"
                                         "shn,au,loas";

constexpr std::size_t answer_limit = 4096;

std::vector<std::string> probe_arguments(const std::string& ffprobe, const std::string& file)
{
    std::error_code error;
    const std::string path = std::filesystem::absolute(file, error).string();
    // "file:" keeps a name from being read as an option or as another protocol's address.
    return {ffprobe,
            "-v",
            "error",
            "-protocol_whitelist",
            "file",
            "-format_whitelist",
            audio_containers,
            "-select_streams",
            "a",
            "-show_entries",
            "stream=codec_type",
            "-of",
            "csv=p=0",
            "file:" + path};
}

void close_quietly(int& descriptor)
{
    if (descriptor >= 0)
        close(descriptor);
    descriptor = -1;
}

} // namespace

bool taglib_reads_audio(const std::string& file)
{
    const TagLib::FileRef ref(file.c_str(), true, TagLib::AudioProperties::Fast);
    const TagLib::AudioProperties* properties = ref.isNull() ? nullptr : ref.audioProperties();
    return properties && properties->sampleRate() > 0 && properties->channels() > 0;
}

AudioCheck::AudioCheck(const std::string& ffprobe, const std::string& file)
{
    if (taglib_reads_audio(file)) {
        state_ = State::Audio;
        return;
    }
    start_probe(ffprobe, file);
}

AudioCheck::~AudioCheck()
{
    close_quietly(output_);
    if (state_ != State::Running)
        return;
    kill(process_, SIGKILL);
    while (waitpid(process_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void AudioCheck::start_probe(const std::string& ffprobe, const std::string& file)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return;
    process_ = start_child({probe_arguments(ffprobe, file), {}, false, ends[1]});
    close(ends[1]);
    output_ = ends[0];
    if (process_ < 0) {
        close_quietly(output_);
        return;
    }
    fcntl(output_, F_SETFL, fcntl(output_, F_GETFL) | O_NONBLOCK);
    state_ = State::Running;
}

AudioCheck::State AudioCheck::poll()
{
    if (state_ != State::Running)
        return state_;
    // Read while it runs, so a long answer never fills the pipe and holds ffprobe up.
    read_answer();
    int status = 0;
    const pid_t ended = waitpid(process_, &status, WNOHANG);
    if (ended == 0 || (ended < 0 && errno == EINTR))
        return state_;
    read_answer();
    close_quietly(output_);
    // A lost child (ended < 0) tells nothing: the file is not taken as audio.
    state_ = ended == process_ ? finish(status) : State::NotAudio;
    return state_;
}

void AudioCheck::read_answer()
{
    char chunk[512];
    ssize_t got = 0;
    while ((got = read(output_, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)) {
        // The first lines tell; a file with very many streams does not grow the answer further.
        if (got > 0 && answer_.size() < answer_limit)
            answer_.append(chunk, static_cast<std::size_t>(got));
    }
}

// ffprobe lists one line "audio" per audio stream it found.
AudioCheck::State AudioCheck::finish(int wait_status)
{
    const bool ran = WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0;
    return ran && answer_.find("audio") != std::string::npos ? State::Audio : State::NotAudio;
}
