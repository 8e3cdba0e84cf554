#pragma once

#include <memory>
#include <string>
#include <utility>

// A picture's bytes as a download record keeps them: shared by the copies of the record (the
// list's, the task file's writes) and by records that show the same picture, as the parts of one
// video show its cover, so a long list holds each picture once. Compared by content.
class PictureBytes
{
public:
    PictureBytes() = default;
    // Implicit: a record takes the bytes it is given.
    PictureBytes(std::string bytes)
        : bytes_(bytes.empty() ? nullptr : std::make_shared<const std::string>(std::move(bytes)))
    {}

    const std::string& bytes() const { return bytes_ ? *bytes_ : empty(); }

    bool operator==(const PictureBytes& other) const { return bytes() == other.bytes(); }

private:
    static const std::string& empty()
    {
        static const std::string none;
        return none;
    }

    std::shared_ptr<const std::string> bytes_;
};
