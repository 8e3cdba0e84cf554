#include "music/unclaimed_streams.h"

#include "music/audio_engine.h"

#include <algorithm>

std::uint32_t UnclaimedStreams::open(const std::string& address, const std::stop_token& stop)
{
    const std::uint32_t handle = engine_.open_stream(address);
    if (handle == 0)
        return 0;
    {
        // A stop requested before this point is seen here; one requested after it finds the
        // stream in the list.
        const std::lock_guard lock(mutex_);
        if (!stop.stop_requested()) {
            opened_.push_back(handle);
            return handle;
        }
    }
    engine_.close_stream(handle);
    return 0;
}

void UnclaimedStreams::claim(std::uint32_t handle)
{
    const std::lock_guard lock(mutex_);
    opened_.erase(std::remove(opened_.begin(), opened_.end(), handle), opened_.end());
}

void UnclaimedStreams::close_unclaimed()
{
    std::vector<std::uint32_t> unwanted;
    {
        const std::lock_guard lock(mutex_);
        unwanted.swap(opened_);
    }
    for (const std::uint32_t handle : unwanted)
        engine_.close_stream(handle);
}
