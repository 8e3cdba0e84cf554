#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct mpv_handle;
struct mpv_event;

// One piece of audio on its own mpv player, with its own thread that waits for the player's
// events. Positions are bytes of 16-bit PCM at the decoded sample rate and channel count.
class AudioStream
{
public:
    // Opens `address` (anything the player reads: an http(s) address, "fdclose://N") paused and
    // waits until it is loaded or has failed. `outputs` is the player's list of audio outputs.
    // Null on failure, with `error` set to the library's error code.
    static std::unique_ptr<AudioStream> open(const std::string& address, const std::string& outputs,
                                             int& error);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Starts playing, from the start when `restart` is set, else from where it stands.
    void play(bool restart);
    void pause();
    // Pauses and counts as stopped until the next play.
    void stop();
    std::uint64_t length() const;
    std::uint64_t position() const;
    // Moves to `bytes` and waits until the player stands there; false past the end.
    bool seek(std::uint64_t bytes);
    // 0 stopped or ended, 1 playing, 2 waiting for data, 3 paused.
    std::uint32_t activity() const;
    // 0.0 to 1.0.
    void set_volume(float volume);
    float volume() const;
    double seconds(std::uint64_t bytes) const;

private:
    enum class Load { Pending, Loaded, Failed };

    explicit AudioStream(mpv_handle* mpv);
    bool start(const std::string& address, const std::string& outputs);
    // Waits until the piece is loaded or fails; the error code, 0 when loaded.
    int wait_loaded();
    void run_events();
    void handle(const mpv_event& event);
    void read_format();
    void read_decoded_format();
    void seek_seconds(double seconds);
    std::uint64_t bytes_per_second() const;
    std::uint64_t bytes_at(double seconds) const;

    mpv_handle* mpv_;
    std::thread events_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool quitting_ = false;
    Load load_ = Load::Pending;
    int load_error_ = 0;
    bool ended_ = false;
    bool waiting_for_data_ = false;
    // The player has stopped moving (paused, waiting, or nothing to play).
    bool core_idle_ = true;
    bool paused_ = true;
    bool stopped_ = true;
    bool played_ = false;
    std::uint64_t restarts_ = 0;
    int rate_ = 0;
    int channels_ = 0;
    double duration_ = 0.0;
    // The last seek's target and where the player said it stood after it; -1 for none.
    double seek_target_ = -1.0;
    double landed_at_ = -1.0;
};
