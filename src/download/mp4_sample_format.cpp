#include "download/mp4_sample_format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string_view>

namespace {

// A "moov" box larger than this is not read: a stream's is a few kilobytes.
constexpr std::uint64_t max_moov_size = 16 << 20;

std::uint64_t big_endian(std::string_view bytes)
{
    std::uint64_t value = 0;
    for (const char byte : bytes)
        value = value << 8 | static_cast<unsigned char>(byte);
    return value;
}

// A box's header: its type, and the sizes of the header and of the whole box.
struct BoxHeader
{
    std::string_view type;
    std::uint64_t header_size = 0;
    std::uint64_t size = 0;
};

// The header at the start of `bytes`, of a box that ends at most `room` bytes on; nothing when
// it is cut short or claims a size it cannot have.
std::optional<BoxHeader> box_header(std::string_view bytes, std::uint64_t room)
{
    if (bytes.size() < 8)
        return std::nullopt;
    BoxHeader header{bytes.substr(4, 4), 8, big_endian(bytes.substr(0, 4))};
    if (header.size == 1) {
        if (bytes.size() < 16)
            return std::nullopt;
        header.header_size = 16;
        header.size = big_endian(bytes.substr(8, 8));
    } else if (header.size == 0) {
        header.size = room;
    }
    if (header.size < header.header_size || header.size > room)
        return std::nullopt;
    return header;
}

// The contents of the first child box of `type` among `boxes`.
std::optional<std::string_view> child_box(std::string_view boxes, std::string_view type)
{
    while (const auto header = box_header(boxes, boxes.size())) {
        if (header->type == type)
            return boxes.substr(header->header_size, header->size - header->header_size);
        boxes.remove_prefix(header->size);
    }
    return std::nullopt;
}

// The contents of the file's top-level "moov" box, read without the media data around it.
std::optional<std::string> moov_box(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::uint64_t file_size =
        static_cast<std::uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
    std::uint64_t at = 0;
    while (in && at + 8 <= file_size) {
        std::array<char, 16> bytes{};
        in.seekg(static_cast<std::streamoff>(at));
        in.read(bytes.data(),
                static_cast<std::streamsize>(std::min<std::uint64_t>(16, file_size - at)));
        const auto header = box_header(
            std::string_view(bytes.data(), static_cast<std::size_t>(in.gcount())), file_size - at);
        if (!header)
            return std::nullopt;
        if (header->type == "moov") {
            const std::uint64_t size = header->size - header->header_size;
            if (size > max_moov_size)
                return std::nullopt;
            std::string contents(size, '\0');
            in.seekg(static_cast<std::streamoff>(at + header->header_size));
            in.read(contents.data(), static_cast<std::streamsize>(size));
            return in ? std::optional(std::move(contents)) : std::nullopt;
        }
        at += header->size;
    }
    return std::nullopt;
}

} // namespace

std::string mp4_sample_format(const std::string& file)
{
    const std::optional<std::string> moov = moov_box(file);
    if (!moov)
        return {};
    std::string_view box = *moov;
    for (const std::string_view type : {"trak", "mdia", "minf", "stbl", "stsd"}) {
        const auto child = child_box(box, type);
        if (!child)
            return {};
        box = *child;
    }
    // The sample description: version and flags, the entry count, then the first entry's size
    // and format.
    return box.size() < 16 ? std::string() : std::string(box.substr(12, 4));
}
