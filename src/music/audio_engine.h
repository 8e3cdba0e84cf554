#pragma once

#include "platform/entry_points.h"

#include <cstdint>
#include <mutex>
#include <string>

// The program's gateway to the audio library (the BASS_* entry points). The library is loaded by
// path at the first call and each entry point is looked up at its first use; when either is
// missing, init fails and every other call fails as on a library that never started (handle 0,
// zero positions). Stream handles are the library's 32-bit values; 0 means none.
class AudioEngine
{
public:
    // The library "lib/libbass.so" of the run directory.
    AudioEngine();
    explicit AudioEngine(std::string library_path);
    // Leaves the library loaded: its player threads may still run until the process ends.
    ~AudioEngine() = default;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Starts the library on `device` (-1 the default output, 0 none). True when it runs, also
    // when it was started before.
    bool init(int device = -1, std::uint32_t frequency = 44100);
    // Opens the web address `address` (http or https); 0 on failure. Anything else (a local
    // path, another player protocol) is refused here and never reaches the library, whoever
    // chose the address.
    std::uint32_t open_stream(const std::string& address);
    // Opens the local file at `path`; 0 on failure.
    std::uint32_t open_file(const std::string& path);
    // Opens the audio held in `bytes`; 0 on failure.
    std::uint32_t open_stream_bytes(const std::string& bytes);
    bool play(std::uint32_t handle, bool restart = true);
    bool pause(std::uint32_t handle);
    // Frees the stream and stops it.
    bool close_stream(std::uint32_t handle);
    // Bytes of 16-bit PCM at the stream's rate and channel count.
    std::uint64_t position(std::uint32_t handle);
    bool seek(std::uint32_t handle, std::uint64_t bytes);
    std::uint64_t length(std::uint32_t handle);
    // 0 stopped or ended, 1 playing, 2 stalled, 3 paused.
    std::uint32_t is_active(std::uint32_t handle);
    // `volume` 0 to 100.
    bool set_volume(std::uint32_t handle, int volume);
    // The volume, 0.0 to 1.0; -1 on failure.
    float volume(std::uint32_t handle);
    double seconds(std::uint32_t handle, std::uint64_t bytes);
    // Why the last call on this thread failed (the library's code); -1 without a library.
    int error_code();

    // The handle of the last stream opened.
    std::uint32_t last_stream() const;

private:
    enum Entry {
        bass_init,
        bass_stream_create_url,
        bass_stream_create_file,
        bass_channel_play,
        bass_channel_pause,
        bass_channel_stop,
        bass_stream_free,
        bass_channel_get_position,
        bass_channel_set_position,
        bass_channel_get_length,
        bass_channel_is_active,
        bass_channel_set_attribute,
        bass_channel_get_attribute,
        bass_channel_bytes2seconds,
        bass_error_get_code,
        entry_count,
    };

    template <typename Function> Function entry(Entry which)
    {
        return reinterpret_cast<Function>(entry_points_.resolve(which));
    }
    std::uint32_t remember(std::uint32_t handle);

    EntryPoints entry_points_;
    mutable std::mutex mutex_;
    std::uint32_t last_stream_ = 0;
};
