#include "stream_table.h"

namespace {

// The desktop's sound server or the sound card, falling back on an output that plays nowhere,
// so a machine without sound (a server, a test run) still plays in time.
constexpr const char* default_outputs = "pulse,alsa,null";
constexpr const char* silent_outputs = "null";

} // namespace

StreamTable& StreamTable::instance()
{
    static StreamTable table;
    return table;
}

bool StreamTable::init(int device, int& error)
{
    if (device < -1 || device > 1) {
        error = bass::error_illegal;
        return false;
    }
    const std::lock_guard lock(mutex_);
    if (initialised_) {
        error = bass::error_already;
        return false;
    }
    initialised_ = true;
    outputs_ = device == 0 ? silent_outputs : default_outputs;
    return true;
}

bass::Handle StreamTable::add(const std::string& address, int& error)
{
    std::string outputs;
    {
        const std::lock_guard lock(mutex_);
        if (!initialised_) {
            error = bass::error_not_init;
            return 0;
        }
        outputs = outputs_;
    }
    // Opening may wait on the network: the table stays free for other calls meanwhile.
    std::shared_ptr<AudioStream> stream = AudioStream::open(address, outputs, error);
    if (!stream)
        return 0;
    const std::lock_guard lock(mutex_);
    const bass::Handle handle = next_handle_++;
    streams_.emplace(handle, std::move(stream));
    return handle;
}

std::shared_ptr<AudioStream> StreamTable::find(bass::Handle handle, int& error) const
{
    const std::lock_guard lock(mutex_);
    const auto found = streams_.find(handle);
    if (found == streams_.end()) {
        error = bass::error_handle;
        return nullptr;
    }
    return found->second;
}

bool StreamTable::remove(bass::Handle handle, int& error)
{
    std::shared_ptr<AudioStream> stream;
    {
        const std::lock_guard lock(mutex_);
        const auto found = streams_.find(handle);
        if (found == streams_.end()) {
            error = bass::error_handle;
            return false;
        }
        stream = std::move(found->second);
        streams_.erase(found);
    }
    // Destroyed here, outside the lock, unless a running call still holds it.
    return true;
}
