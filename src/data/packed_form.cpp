/*
 * Packs bytes as a header followed by one zlib stream: the header is a magic value, then the
 * original length as four little-endian bytes. Unpacking checks the header and a caller's size
 * cap, inflates in fixed pieces, and succeeds only when the stream ends with exactly the stated
 * length. split_skins separately cuts a byte string at each separator run.
 */
#include "data/packed_form.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <zlib.h>

namespace {

constexpr std::string_view magic = "\x0D\x0F\x3E\x03";
constexpr std::size_t header_size = 8;
// A stated length is only a claim: memory beyond this is taken as the stream proves it.
constexpr std::size_t largest_reserve = 1024 * 1024;
constexpr std::size_t inflate_piece = 64 * 1024;

// Example: 0x01020304 is written as 04 03 02 01.
void append_le32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Reads the first four bytes, lowest first; unpack calls it only after the header size check.
std::uint32_t read_le32(std::string_view bytes)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return value;
}

// Sizes the output for the worst case from compressBound, then shrinks it to what compress2 wrote.
bool deflate_into(std::string& out, std::string_view bytes)
{
    const auto start = out.size();
    uLongf size = compressBound(bytes.size());
    out.resize(start + size);
    const int result = compress2(reinterpret_cast<Bytef*>(out.data() + start), &size,
                                 reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(),
                                 Z_DEFAULT_COMPRESSION);
    out.resize(start + size);
    return result == Z_OK;
}

// Inflates one zlib stream, failing as soon as it yields more than `expected` bytes.
bool inflate_exactly(std::string_view stream, std::size_t expected, std::string& out)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    out.reserve(std::min(expected, largest_reserve));
    unsigned char piece[inflate_piece];
    int result = Z_OK;
    // Each round offers all remaining input and a fresh 64 KiB piece. The loop stops at the stream
    // end, on any zlib error, or once the output passes `expected`, so a stream that inflates far
    // beyond its stated length is cut short. Bytes after the stream end are ignored.
    while (result == Z_OK && out.size() <= expected) {
        const auto input = std::min<std::size_t>(stream.size(), std::numeric_limits<uInt>::max());
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
        z.avail_in = static_cast<uInt>(input);
        z.next_out = piece;
        z.avail_out = sizeof piece;
        result = inflate(&z, Z_NO_FLUSH);
        stream.remove_prefix(input - z.avail_in);
        out.append(reinterpret_cast<const char*>(piece), sizeof piece - z.avail_out);
    }
    inflateEnd(&z);
    return result == Z_STREAM_END && out.size() == expected;
}

} // namespace

std::string pack(std::string_view bytes)
{
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return {};
    std::string packed(magic);
    append_le32(packed, static_cast<std::uint32_t>(bytes.size()));
    // An empty input gets only the header; unpack rejects its zero length and returns the same
    // empty string.
    if (bytes.empty())
        return packed;
    return deflate_into(packed, bytes) ? packed : std::string();
}

std::string unpack(std::string_view packed, std::size_t largest)
{
    if (packed.size() < header_size || packed.substr(0, magic.size()) != magic)
        return {};
    const std::size_t expected = read_le32(packed.substr(magic.size()));
    if (expected == 0 || expected > largest)
        return {};
    std::string bytes;
    if (!inflate_exactly(packed.substr(header_size), expected, bytes))
        return {};
    return bytes;
}

std::vector<std::string> split_skins(std::string_view bytes)
{
    constexpr std::string_view separator = "\x07\x07\x07\x07\x07\x07\x07";
    std::vector<std::string> segments;
    if (bytes.empty())
        return segments;
    while (true) {
        const auto at = bytes.find(separator);
        // Example: a separator at the start gives an empty first segment, and n separators always
        // give n + 1 segments.
        segments.emplace_back(bytes.substr(0, at));
        if (at == std::string_view::npos)
            return segments;
        bytes.remove_prefix(at + separator.size());
    }
}
