#pragma once

#include <string>
#include <sys/types.h>

// Tells whether a downloaded file holds audio before it is kept as music: a music address may
// answer with a web page or a playlist, which must not be saved and recorded as a song. The file
// is audio when TagLib reads it as an audio container with a sample rate and channels; otherwise
// the ffprobe program is asked, in the background so the window keeps handling events, whether
// it finds an audio stream. ffprobe reads the file alone and only as one of the audio
// containers, so a playlist naming other files or addresses is refused rather than followed.
class AudioCheck
{
public:
    enum class State { Running, Audio, NotAudio };

    // Checks `file`, starting `ffprobe` when TagLib cannot tell. A program that cannot be started
    // leaves TagLib's answer.
    AudioCheck(const std::string& ffprobe, const std::string& file);
    // Ends a check that still runs.
    ~AudioCheck();
    AudioCheck(const AudioCheck&) = delete;
    AudioCheck& operator=(const AudioCheck&) = delete;

    // Looks whether the check has ended, without waiting.
    State poll();

private:
    void start_probe(const std::string& ffprobe, const std::string& file);
    void read_answer();
    State finish(int wait_status);

    pid_t process_ = -1;
    // The reading end of ffprobe's output, -1 once closed.
    int output_ = -1;
    std::string answer_;
    State state_ = State::NotAudio;
};

// Whether TagLib reads `file` as audio: a container it knows, with a sample rate and channels.
bool taglib_reads_audio(const std::string& file);
