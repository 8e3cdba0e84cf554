#pragma once

#include "audio_stream.h"
#include "bass_exports.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

// The library's state: whether it was initialised, with which audio outputs, and the open
// streams by handle. A call holds a stream while it runs, so a stream freed meanwhile is
// destroyed when that call ends, never under it.
class StreamTable
{
public:
    static StreamTable& instance();

    // Chooses the audio outputs of `device` (-1 the desktop's default, 0 none); false when the
    // library runs already or the device does not exist.
    bool init(int device, int& error);
    // Opens and registers a stream; 0 on failure, with `error` set.
    bass::Handle add(const std::string& address, int& error);
    // The stream of `handle`; null, with `error` set, when there is none.
    std::shared_ptr<AudioStream> find(bass::Handle handle, int& error) const;
    // Takes the stream out of the table; false when there is none.
    bool remove(bass::Handle handle, int& error);

private:
    mutable std::mutex mutex_;
    bool initialised_ = false;
    std::string outputs_;
    bass::Handle next_handle_ = 0x10000;
    std::map<bass::Handle, std::shared_ptr<AudioStream>> streams_;
};
