#include "data/file_paths.h"

#include "data/text_helpers.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, reporting whether the last buffered data reached the file system.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string folder_of(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// An extension longer than this (the dot included) is part of the name, a title with a dot in
// it, and is cut like the rest.
constexpr std::size_t longest_kept_extension = 16;

// The start of the character that holds byte `at` of valid UTF-8.
std::size_t character_start(std::string_view text, std::size_t at)
{
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

// The extension a cut keeps: from the name's last ".", when it is short and holds no blank.
std::string_view kept_extension(std::string_view name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot > longest_kept_extension ||
        name.find(' ', dot) != std::string_view::npos)
        return {};
    return name.substr(dot);
}

// `name` cut at a whole character to at most longest_segment_name bytes, its extension kept.
std::string within_name_limit(std::string name)
{
    if (name.size() <= longest_segment_name)
        return name;
    const std::string extension(kept_extension(name));
    const std::size_t end = character_start(name, longest_segment_name - extension.size());
    return name.substr(0, end) + extension;
}

// Creates a new, unused temporary file beside `path`; the kernel applies the umask to `mode`.
int create_temporary(const std::string& path, mode_t mode, std::string& name)
{
    static std::atomic<unsigned> counter{0};
    const std::string prefix = folder_of(path) + "/.tarnel-write-" + std::to_string(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + "-" + std::to_string(counter++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool ensure_directory(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

std::string file_name_of(std::string_view path, bool with_extension)
{
    const auto separator = path.find_last_of("/\\");
    const auto name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    if (with_extension)
        return std::string(name);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find(' ', dot) != std::string_view::npos)
        return std::string(name);
    return std::string(name.substr(0, dot));
}

std::optional<std::string> read_file(const std::string& path)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info
    {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0 || S_ISDIR(info.st_mode))
        return std::nullopt;
    std::string bytes;
    if (S_ISREG(info.st_mode))
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    while (true) {
        const auto count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

bool write_file(const std::string& path, std::string_view bytes, bool owner_only)
{
    std::string temporary;
    FileDescriptor file(create_temporary(path, owner_only ? 0600 : 0666, temporary));
    if (!file.valid())
        return false;
    const bool written = write_all(file.get(), bytes) && ::fsync(file.get()) == 0;
    if (file.close() && written && ::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

std::string single_segment_name(std::string_view text)
{
    std::string name = safe_file_name(text);
    // Never hidden, nor "." or "..", which name the folder itself or its parent.
    if (name.empty())
        name = "_";
    else if (name.front() == '.')
        name.front() = '_';
    return within_name_limit(std::move(name));
}

std::string title_folder_name(std::string_view title)
{
    return single_segment_name(title);
}
