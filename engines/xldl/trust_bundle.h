#pragma once

#include <string>

// The CA certificates aria2 verifies servers with: the system's bundle plus the extra ones the
// program names. aria2 takes one file, and naming one replaces the system's, so both are joined
// in an in-memory file that lives as long as this object (close-on-exec, never on disk).
class TrustBundle
{
public:
    // The system's bundle joined with `extra_pem` (PEM text); an empty path() when the file
    // could not be made.
    explicit TrustBundle(const std::string& extra_pem);
    ~TrustBundle();
    TrustBundle(const TrustBundle&) = delete;
    TrustBundle& operator=(const TrustBundle&) = delete;

    // A path that opens the joined file.
    std::string path() const;

private:
    int fd_ = -1;
};

// The PEM text of a CA file the program names, when it holds at least one certificate.
bool read_ca_file(const std::string& path, std::string& pem);
