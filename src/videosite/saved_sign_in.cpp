#include "videosite/saved_sign_in.h"

#include "data/file_paths.h"
#include "data/packed_form.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A descriptor closed when it goes out of scope.
struct OpenFile
{
    explicit OpenFile(int descriptor) : fd(descriptor) {}
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int fd;
};

// Whether the file can hold this user's sign-in, as ssh trusts its keys: a regular file of the
// user running the program that nobody else may write.
bool trusted(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The file's bytes, or nothing when it holds more than `largest` (no more than one byte past
// that is read) or cannot be read.
std::optional<std::string> read_at_most(int fd, std::size_t largest)
{
    std::string bytes(largest + 1, '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const auto count = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    if (filled > largest)
        return std::nullopt;
    bytes.resize(filled);
    return bytes;
}

} // namespace

bool save_sign_in(const std::string& path, const std::string& cookies)
{
    const std::string packed = pack(cookies);
    // The cookies sign the account in: nobody but their owner may read them.
    return !packed.empty() && write_file(path, packed, true);
}

std::optional<std::string> load_sign_in(const std::string& path)
{
    // Not blocking: a FIFO in the file's place must not hold the reader up.
    const OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.fd < 0)
        return errno == ENOENT ? std::nullopt : std::optional<std::string>("");
    struct stat info
    {};
    if (::fstat(file.fd, &info) != 0 || !trusted(info) ||
        info.st_size > static_cast<off_t>(saved_sign_in_limit))
        return "";
    const std::optional<std::string> packed = read_at_most(file.fd, saved_sign_in_limit);
    return packed ? unpack(*packed, saved_sign_in_limit) : std::string();
}

bool clear_sign_in(const std::string& path)
{
    return std::remove(path.c_str()) == 0;
}
