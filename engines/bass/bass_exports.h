#pragma once

// The entry points of the audio library and the values they take and give. Streams play one
// piece of audio each; positions and lengths are counted in bytes of 16-bit PCM at the piece's
// decoded sample rate and channel count.

#include <cstdint>

namespace bass {

using Bool = int;
using Handle = std::uint32_t;

// Position and length mode: bytes.
constexpr std::uint32_t pos_byte = 0;
// Channel attribute: the volume, 0.0 to 1.0.
constexpr std::uint32_t attrib_vol = 2;

// What BASS_ChannelIsActive answers.
constexpr std::uint32_t active_stopped = 0;
constexpr std::uint32_t active_playing = 1;
constexpr std::uint32_t active_stalled = 2;
constexpr std::uint32_t active_paused = 3;

// Why the last call of the calling thread failed (BASS_ErrorGetCode).
enum Error : int {
    error_ok = 0,
    error_file_open = 2, // the file or address could not be opened
    error_handle = 5,    // no stream has that handle
    error_not_init = 8,  // BASS_Init has not succeeded
    error_already = 14,  // BASS_Init was called already
    error_illegal = 20,  // an argument is out of range
    error_timeout = 40,  // the stream did not answer in time
    error_format = 41,   // the data holds no audio this library can play
    error_unknown = -1,
};

using InitFn = Bool (*)(int device, std::uint32_t freq, std::uint32_t flags, void* window,
                        const void* class_id);
using StreamCreateUrlFn = Handle (*)(const char* url, std::uint32_t offset, std::uint32_t flags,
                                     void* download_proc, void* user);
using StreamCreateFileFn = Handle (*)(Bool memory, const void* file, std::uint64_t offset,
                                      std::uint64_t length, std::uint32_t flags);
using ChannelPlayFn = Bool (*)(Handle handle, Bool restart);
using HandleFn = Bool (*)(Handle handle);
using ChannelGetFn = std::uint64_t (*)(Handle handle, std::uint32_t mode);
using ChannelSetPositionFn = Bool (*)(Handle handle, std::uint64_t position, std::uint32_t mode);
using ChannelIsActiveFn = std::uint32_t (*)(Handle handle);
using ChannelSetAttributeFn = Bool (*)(Handle handle, std::uint32_t attribute, float value);
using ChannelGetAttributeFn = Bool (*)(Handle handle, std::uint32_t attribute, float* value);
using ChannelBytes2SecondsFn = double (*)(Handle handle, std::uint64_t position);
using ErrorGetCodeFn = int (*)();

} // namespace bass
