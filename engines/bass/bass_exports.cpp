// The exported BASS_* entry points: each one finds its stream in the table, does its work and
// records why it failed for BASS_ErrorGetCode.

#include "bass_exports.h"

#include "stream_table.h"

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// C names with default visibility, so programs that load the library find the BASS_* symbols by
// name.
#define BASS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One per thread, so each thread's BASS_ErrorGetCode reports that thread's own last call; it
// starts at error_ok.
thread_local int last_error = bass::error_ok;

// Records the outcome of a call: ok when `succeeded`, else the error already recorded.
template <typename Result> Result finish(Result result, bool succeeded)
{
    // When succeeded is false the previous code stays; every caller shown here passes true.
    if (succeeded)
        last_error = bass::error_ok;
    return result;
}

// Zero serves both as a false Bool and as a null handle; the entry points returning 64-bit values
// ignore it and return their own failure value.
bass::Bool fail(int error)
{
    last_error = error;
    return 0;
}

bool is_web_address(const char* url)
{
    return std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0;
}

// The player reads a descriptor handed over as "fdclose://N" and closes it when done.
bass::Handle open_descriptor(int fd)
{
    int error = bass::error_ok;
    const bass::Handle handle =
        StreamTable::instance().add("fdclose://" + std::to_string(fd), error);
    // A zero handle means the table failed and has filled error.
    if (handle == 0) {
        // A stream that failed to load may not have taken the descriptor over.
        ::close(fd);
        last_error = error;
        return 0;
    }
    return finish(handle, true);
}

// The bytes as an in-memory file the player can seek in.
int memory_file(const void* bytes, std::uint64_t length)
{
    // MFD_CLOEXEC keeps the descriptor out of programs started with exec.
    const int fd = memfd_create("tarnel-audio", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    const char* next = static_cast<const char*>(bytes);
    std::uint64_t left = length;
    // Loops because write may take fewer bytes than asked; the rest is written from where it
    // stopped.
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        // A zero or failed write closes the file, and the caller reports error_unknown.
        if (written <= 0) {
            ::close(fd);
            return -1;
        }
        next += written;
        left -= static_cast<std::uint64_t>(written);
    }
    ::lseek(fd, 0, SEEK_SET);
    // Rewound just above, so the player reads from byte 0.
    return fd;
}

} // namespace

BASS_EXPORT bass::Bool BASS_Init(int device, std::uint32_t, std::uint32_t, void*, const void*)
{
    int error = bass::error_ok;
    // The table fills error, such as a second call or a bad device.
    if (!StreamTable::instance().init(device, error))
        return fail(error);
    return finish(1, true);
}

// Only web addresses: other player protocols (files, devices, filters) are not addresses.
BASS_EXPORT bass::Handle BASS_StreamCreateURL(const char* url, std::uint32_t offset, std::uint32_t,
                                              void*, void*)
{
    // Only offset 0 is supported; the flags and callback arguments are not used.
    if (!url || offset != 0 || !is_web_address(url))
        return fail(bass::error_illegal);
    int error = bass::error_ok;
    const bass::Handle handle = StreamTable::instance().add(url, error);
    if (handle == 0)
        return fail(error);
    return finish(handle, true);
}

// A local file (`memory` false, `file` its path) or `length` bytes in memory at `file`.
BASS_EXPORT bass::Handle BASS_StreamCreateFile(bass::Bool memory, const void* file,
                                               std::uint64_t offset, std::uint64_t length,
                                               std::uint32_t)
{
    if (!file || offset != 0)
        return fail(bass::error_illegal);
    if (memory) {
        // An empty buffer is refused before a memory file is made.
        if (length == 0)
            return fail(bass::error_illegal);
        const int fd = memory_file(file, length);
        // From here the descriptor goes to open_descriptor, which closes it if the stream fails to
        // load.
        return fd < 0 ? fail(bass::error_unknown) : open_descriptor(fd);
    }
    const int fd = ::open(static_cast<const char*>(file), O_RDONLY | O_CLOEXEC);
    return fd < 0 ? fail(bass::error_file_open) : open_descriptor(fd);
}

BASS_EXPORT bass::Bool BASS_ChannelPlay(bass::Handle handle, bass::Bool restart)
{
    int error = bass::error_ok;
    // find fills error when no stream has this handle.
    const auto stream = StreamTable::instance().find(handle, error);
    if (!stream)
        return fail(error);
    stream->play(restart != 0);
    return finish(1, true);
}

BASS_EXPORT bass::Bool BASS_ChannelPause(bass::Handle handle)
{
    int error = bass::error_ok;
    const auto stream = StreamTable::instance().find(handle, error);
    if (!stream)
        return fail(error);
    // Blocks for up to two seconds while the player comes to rest.
    stream->pause();
    return finish(1, true);
}

BASS_EXPORT bass::Bool BASS_ChannelStop(bass::Handle handle)
{
    int error = bass::error_ok;
    const auto stream = StreamTable::instance().find(handle, error);
    if (!stream)
        return fail(error);
    stream->stop();
    return finish(1, true);
}

BASS_EXPORT bass::Bool BASS_StreamFree(bass::Handle handle)
{
    int error = bass::error_ok;
    // The table fills error when the handle is unknown.
    if (!StreamTable::instance().remove(handle, error))
        return fail(error);
    return finish(1, true);
}

BASS_EXPORT std::uint64_t BASS_ChannelGetPosition(bass::Handle handle, std::uint32_t mode)
{
    int error = bass::error_ok;
    const auto stream = StreamTable::instance().find(handle, error);
    // Only byte mode is accepted; a wrong mode on a valid stream is error_illegal. All bits set is
    // the failure value.
    if (!stream || mode != bass::pos_byte) {
        fail(stream ? bass::error_illegal : error);
        return static_cast<std::uint64_t>(-1);
    }
    return finish(stream->position(), true);
}

BASS_EXPORT bass::Bool BASS_ChannelSetPosition(bass::Handle handle, std::uint64_t position,
                                               std::uint32_t mode)
{
    int error = bass::error_ok;
    const auto stream = StreamTable::instance().find(handle, error);
    if (!stream)
        return fail(error);
    // A wrong mode and a target past the length both report error_illegal.
    if (mode != bass::pos_byte || !stream->seek(position))
        return fail(bass::error_illegal);
    return finish(1, true);
}

BASS_EXPORT std::uint64_t BASS_ChannelGetLength(bass::Handle handle, std::uint32_t mode)
{
    int error = bass::error_ok;
    const auto stream = StreamTable::instance().find(handle, error);
    if (!stream || mode != bass::pos_byte) {
        fail(stream ? bass::error_illegal : error);
        return static_cast<std::uint64_t>(-1);
    }
    return finish(stream->length(), true);
}

BASS_EXPORT std::uint32_t BASS_ChannelIsActive(bass::Handle handle)
{
    int error = bass::error_ok;
    const auto stream = StreamTable::instance().find(handle, error);
    if (!stream) {
        fail(error);
        return bass::active_stopped;
    }
    return finish(stream->activity(), true);
}

BASS_EXPORT bass::Bool BASS_ChannelSetAttribute(bass::Handle handle, std::uint32_t attribute,
                                                float value)
{
    int error = bass::error_ok;
    const auto stream = StreamTable::instance().find(handle, error);
    if (!stream)
        return fail(error);
    // Volume is the only attribute supported.
    if (attribute != bass::attrib_vol)
        return fail(bass::error_illegal);
    stream->set_volume(value);
    return finish(1, true);
}

BASS_EXPORT bass::Bool BASS_ChannelGetAttribute(bass::Handle handle, std::uint32_t attribute,
                                                float* value)
{
    int error = bass::error_ok;
    const auto stream = StreamTable::instance().find(handle, error);
    if (!stream)
        return fail(error);
    // A null out-pointer is refused before anything is written.
    if (attribute != bass::attrib_vol || !value)
        return fail(bass::error_illegal);
    *value = stream->volume();
    return finish(1, true);
}

BASS_EXPORT double BASS_ChannelBytes2Seconds(bass::Handle handle, std::uint64_t position)
{
    int error = bass::error_ok;
    const auto stream = StreamTable::instance().find(handle, error);
    if (!stream) {
        fail(error);
        // -1.0 marks failure; a valid stream with an unknown format gives 0.0 instead.
        return -1.0;
    }
    return finish(stream->seconds(position), true);
}

BASS_EXPORT int BASS_ErrorGetCode()
{
    // Reading the code does not reset it; the next exported call on this thread does.
    return last_error;
}
