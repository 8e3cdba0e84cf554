/*
 * Wraps an audio library reached through an EntryPoints table: each method looks up its entry
 * point by Entry index, casts it to the matching calling shape, and returns a failure value (0,
 * false or -1) when the entry point is missing. init checks every entry before starting the
 * library. Each open call whose entry point is found records the handle it returns under the
 * mutex, so last_stream can be read from any thread. Failure sentinels for positions and lengths
 * are turned into 0.
 */
#include "music/audio_engine.h"

#include "data/run_directory.h"
#include "xl/xl_request_rules.h"

namespace {

// The order must match the Entry enum, because entry() resolves by index. A name moved here would
// be called through another entry's calling shape.
constexpr const char* entry_names[] = {
    "BASS_Init",
    "BASS_StreamCreateURL",
    "BASS_StreamCreateFile",
    "BASS_ChannelPlay",
    "BASS_ChannelPause",
    "BASS_ChannelStop",
    "BASS_StreamFree",
    "BASS_ChannelGetPosition",
    "BASS_ChannelSetPosition",
    "BASS_ChannelGetLength",
    "BASS_ChannelIsActive",
    "BASS_ChannelSetAttribute",
    "BASS_ChannelGetAttribute",
    "BASS_ChannelBytes2Seconds",
    "BASS_ErrorGetCode",
};

// The library's calling shapes.
using InitFn = int (*)(int, std::uint32_t, std::uint32_t, void*, const void*);
using StreamCreateUrlFn = std::uint32_t (*)(const char*, std::uint32_t, std::uint32_t, void*,
                                            void*);
using StreamCreateFileFn = std::uint32_t (*)(int, const void*, std::uint64_t, std::uint64_t,
                                             std::uint32_t);
using ChannelPlayFn = int (*)(std::uint32_t, int);
using HandleFn = int (*)(std::uint32_t);
using ChannelGetFn = std::uint64_t (*)(std::uint32_t, std::uint32_t);
using ChannelSetPositionFn = int (*)(std::uint32_t, std::uint64_t, std::uint32_t);
using ChannelIsActiveFn = std::uint32_t (*)(std::uint32_t);
using ChannelSetAttributeFn = int (*)(std::uint32_t, std::uint32_t, float);
using ChannelGetAttributeFn = int (*)(std::uint32_t, std::uint32_t, float*);
using ChannelBytes2SecondsFn = double (*)(std::uint32_t, std::uint64_t);
using ErrorGetCodeFn = int (*)();

// The mode passed to every position, length and seek call. volume_attribute is used by both
// set_volume and volume, so they write and read the same attribute.
constexpr std::uint32_t byte_mode = 0;
constexpr std::uint32_t volume_attribute = 2;
// The library's answer to a second BASS_Init: it runs already.
constexpr int already_started = 14;
// What a position or length call answers on failure.
constexpr std::uint64_t no_position = static_cast<std::uint64_t>(-1);

// A failed position or length call reads as 0, as on an empty stream. For example, all bits set
// gives 0, while 4096 stays 4096.
std::uint64_t position_or_zero(std::uint64_t value)
{
    return value == no_position ? 0 : value;
}

} // namespace

// The run directory and the relative path are joined with a slash.
AudioEngine::AudioEngine() : AudioEngine(run_directory() + "/lib/libbass.so") {}

AudioEngine::AudioEngine(std::string library_path)
    : entry_points_(std::move(library_path), entry_names)
{}

// Stores the handle and passes it back, so each open call can return through it. A failed open
// stores 0 as well.
std::uint32_t AudioEngine::remember(std::uint32_t handle)
{
    const std::lock_guard lock(mutex_);
    last_stream_ = handle;
    return handle;
}

std::uint32_t AudioEngine::last_stream() const
{
    const std::lock_guard lock(mutex_);
    return last_stream_;
}

bool AudioEngine::init(int device, std::uint32_t frequency)
{
    // Every entry point the player uses must be there, or the library counts as not started.
    for (int which = 0; which < entry_count; ++which)
        if (!entry_points_.resolve(static_cast<std::size_t>(which)))
            return false;
    // Cannot be null here, because the loop above resolved every entry.
    const auto function = entry<InitFn>(bass_init);
    // A failed call whose error code is already_started still counts as running, so a second init
    // succeeds.
    return function(device, frequency, 0, nullptr, nullptr) != 0 || error_code() == already_started;
}

std::uint32_t AudioEngine::open_stream(const std::string& address)
{
    // A refused address still records 0 as the last stream. A missing entry point returns 0
    // without recording anything.
    if (!xl::is_web_address(address))
        return remember(0);
    const auto function = entry<StreamCreateUrlFn>(bass_stream_create_url);
    return function ? remember(function(address.c_str(), 0, 0, nullptr, nullptr)) : 0;
}

std::uint32_t AudioEngine::open_file(const std::string& path)
{
    const auto function = entry<StreamCreateFileFn>(bass_stream_create_file);
    return function ? remember(function(0, path.c_str(), 0, 0, 0)) : 0;
}

std::uint32_t AudioEngine::open_stream_bytes(const std::string& bytes)
{
    const auto function = entry<StreamCreateFileFn>(bass_stream_create_file);
    // Passes 1 as the first argument, with the data pointer, offset 0 and the byte count, where
    // open_file passes 0 and a path with no length.
    return function ? remember(function(1, bytes.data(), 0, bytes.size(), 0)) : 0;
}

bool AudioEngine::play(std::uint32_t handle, bool restart)
{
    const auto function = entry<ChannelPlayFn>(bass_channel_play);
    return function && function(handle, restart ? 1 : 0) != 0;
}

bool AudioEngine::pause(std::uint32_t handle)
{
    const auto function = entry<HandleFn>(bass_channel_pause);
    return function && function(handle) != 0;
}

bool AudioEngine::close_stream(std::uint32_t handle)
{
    // Both entries are fetched first. Only the free call decides the result; the stop call's
    // answer is ignored.
    const auto free_stream = entry<HandleFn>(bass_stream_free);
    const auto stop = entry<HandleFn>(bass_channel_stop);
    const bool freed = free_stream && free_stream(handle) != 0;
    if (stop)
        stop(handle);
    return freed;
}

std::uint64_t AudioEngine::position(std::uint32_t handle)
{
    const auto function = entry<ChannelGetFn>(bass_channel_get_position);
    return function ? position_or_zero(function(handle, byte_mode)) : 0;
}

bool AudioEngine::seek(std::uint32_t handle, std::uint64_t bytes)
{
    const auto function = entry<ChannelSetPositionFn>(bass_channel_set_position);
    return function && function(handle, bytes, byte_mode) != 0;
}

std::uint64_t AudioEngine::length(std::uint32_t handle)
{
    const auto function = entry<ChannelGetFn>(bass_channel_get_length);
    return function ? position_or_zero(function(handle, byte_mode)) : 0;
}

std::uint32_t AudioEngine::is_active(std::uint32_t handle)
{
    const auto function = entry<ChannelIsActiveFn>(bass_channel_is_active);
    return function ? function(handle) : 0;
}

bool AudioEngine::set_volume(std::uint32_t handle, int volume)
{
    const auto function = entry<ChannelSetAttributeFn>(bass_channel_set_attribute);
    // Scales 0..100 to the library's fraction; for example, 50 becomes 0.5.
    return function && function(handle, volume_attribute, static_cast<float>(volume) / 100.0f) != 0;
}

float AudioEngine::volume(std::uint32_t handle)
{
    const auto function = entry<ChannelGetAttributeFn>(bass_channel_get_attribute);
    // Stays -1 when the entry is missing or the library call fails.
    float value = -1.0f;
    return function && function(handle, volume_attribute, &value) != 0 ? value : -1.0f;
}

double AudioEngine::seconds(std::uint32_t handle, std::uint64_t bytes)
{
    const auto function = entry<ChannelBytes2SecondsFn>(bass_channel_bytes2seconds);
    const double value = function ? function(handle, bytes) : 0.0;
    // A negative answer from the library is clamped to 0.0, as is a missing entry.
    return value < 0.0 ? 0.0 : value;
}

int AudioEngine::error_code()
{
    const auto function = entry<ErrorGetCodeFn>(bass_error_get_code);
    // -1 marks a missing entry, which keeps it apart from the library's own codes.
    return function ? function() : -1;
}
