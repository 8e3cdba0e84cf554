#pragma once

#include <cstddef>
#include <string>

// A file written beside its destination as a body arrives, which takes the destination's place
// only when kept: a transfer that fails, or is not kept, leaves the destination as it was and no
// file behind.
class BodyFile
{
public:
    explicit BodyFile(std::string destination);
    ~BodyFile();
    BodyFile(const BodyFile&) = delete;
    BodyFile& operator=(const BodyFile&) = delete;

    // False when no file could be made beside the destination (a missing folder, no access).
    bool is_open() const { return fd_ >= 0; }
    // False when the bytes could not all be written (a full disk).
    bool write(const char* data, std::size_t size);
    // Empties the file, for a body that starts over.
    bool truncate();
    // Flushes the file to the disk and renames it over the destination.
    bool keep();

private:
    void remove();

    std::string destination_;
    std::string temporary_;
    int fd_ = -1;
};
