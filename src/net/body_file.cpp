/*
 * Writes a download into a hidden temporary file in the destination's folder and renames it over
 * the destination only when keep succeeds. The constructor creates the file, write and truncate
 * work on its descriptor, and remove (also run by the destructor) closes and unlinks whatever
 * temporary file is left.
 */
#include "net/body_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string folder_of(const std::string& path)
{
    // Examples: "a.txt" gives ".", "/a" gives "/" and "d/a" gives "d".
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates a new, unused hidden file beside `path`; the kernel applies the umask to its mode.
int create_beside(const std::string& path, std::string& name)
{
    static std::atomic<unsigned> counter{0};
    const std::string prefix = folder_of(path) + "/.tarnel-fetch-" + std::to_string(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id tells processes apart, and the shared atomic counter tells apart calls
        // within one process.
        name = prefix + "-" + std::to_string(counter++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL makes a name that is already taken fail with EEXIST, which tries the next number;
        // any other error ends the attempts at once.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

BodyFile::BodyFile(std::string destination) : destination_(std::move(destination))
{
    fd_ = create_beside(destination_, temporary_);
}

BodyFile::~BodyFile()
{
    remove();
}

bool BodyFile::write(const char* data, std::size_t size)
{
    // ::write may take only part of the bytes, so the loop resumes after what was written.
    while (size > 0 && fd_ >= 0) {
        const auto written = ::write(fd_, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return fd_ >= 0;
}

bool BodyFile::truncate()
{
    // ftruncate keeps the file offset, so the seek back to 0 is needed for the next write to start
    // the file.
    return fd_ >= 0 && ::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0;
}

bool BodyFile::keep()
{
    if (fd_ < 0)
        return false;
    // fsync comes before the rename, so the destination is never replaced by a file whose bytes
    // are not yet on disk.
    const bool flushed = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (flushed && closed && std::rename(temporary_.c_str(), destination_.c_str()) == 0) {
        temporary_.clear();
        return true;
    }
    remove();
    return false;
}

void BodyFile::remove()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}
