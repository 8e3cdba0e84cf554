#pragma once

#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

class AudioEngine;

// Streams opened on workers for the player and not taken by it yet. An open the player no longer
// waits for (a later one started) must not leave its piece playing with no owner: such a stream
// is closed here, whether its open ends before or after the player gave up on it.
class UnclaimedStreams
{
public:
    explicit UnclaimedStreams(AudioEngine& engine) : engine_(engine) {}

    // On a worker: opens `address` and keeps the stream until it is claimed. 0 when the open
    // fails, or when `stop` was requested meanwhile (the stream is then closed at once).
    std::uint32_t open(const std::string& address, const std::stop_token& stop);
    // The player takes the stream: it is no longer closed here.
    void claim(std::uint32_t handle);
    // Closes every stream opened and not claimed. Called once the opens still running have been
    // stopped, so none of them is wanted any more.
    void close_unclaimed();

private:
    AudioEngine& engine_;
    std::mutex mutex_;
    std::vector<std::uint32_t> opened_;
};
