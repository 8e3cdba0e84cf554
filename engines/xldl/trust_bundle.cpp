/*
 * Joins the system CA bundle, a line feed and the extra PEM text into a close-on-exec memfd, and
 * path() names it through /proc/self/fd so aria2 can open it while the object lives. If creating
 * or writing the memfd fails, fd_ is -1 and path() is empty.
 */
#include "trust_bundle.h"

#include <fstream>
#include <iterator>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Debian's bundle of the system's trusted CAs, the one aria2 loads when it is given none.
constexpr const char* system_bundle = "/etc/ssl/certs/ca-certificates.crt";

std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool write_all(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = write(fd, bytes.data() + written, bytes.size() - written);
        if (step <= 0)
            return false;
        written += static_cast<std::size_t>(step);
    }
    return true;
}

} // namespace

TrustBundle::TrustBundle(const std::string& extra_pem) : fd_(memfd_create("tarnel-ca", MFD_CLOEXEC))
{
    // The line feed keeps the extra text off a last line the system file may leave unended. A
    // missing system file reads as empty text.
    if (fd_ >= 0 && !write_all(fd_, file_text(system_bundle) + "\n" + extra_pem)) {
        close(fd_);
        fd_ = -1;
    }
}

TrustBundle::~TrustBundle()
{
    if (fd_ >= 0)
        close(fd_);
}

std::string TrustBundle::path() const
{
    return fd_ >= 0 ? "/proc/self/fd/" + std::to_string(fd_) : std::string();
}

bool read_ca_file(const std::string& path, std::string& pem)
{
    std::string text = file_text(path);
    if (text.find("-----BEGIN CERTIFICATE-----") == std::string::npos)
        return false;
    pem = std::move(text);
    return true;
}
