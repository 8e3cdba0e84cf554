/*
 * Converts between the program's UTF-8 text and the engine's UTF-16, and reads and writes
 * little-endian integers, floats and zero-terminated UTF-16 fields at byte offsets of a record.
 * Decoding goes through next_code_point and encoding through append_utf8. The field functions
 * reuse to_utf16 and to_utf8, and every number goes through write_le or read_le.
 */
#include "xl/xl_text.h"

#include <bit>
#include <cstring>

namespace xl {
namespace {

constexpr char32_t replacement = 0xFFFD;

// Decodes one code point at `i` and advances past it; a malformed byte is consumed alone.
char32_t next_code_point(std::string_view text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // Leads C0 and C1 are left out because they could only start overlong two-byte forms; leads
    // from F5 up would go past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return replacement;
    }
    // A sequence cut off by the end of the text is malformed. Only its lead is consumed, so the
    // bytes after it are decoded on their own.
    if (i + length > text.size()) {
        ++i;
        return replacement;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return replacement;
        }
        // For example, E4 BD A0 gives 4, then 0x13D, then 0x4F60.
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // This rejects overlong forms, values past U+10FFFF and surrogates. E0 80 80 decodes to 0,
    // which is below 0x800, so it yields three U+FFFD: one for the lead and one for each stray
    // continuation byte.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return replacement;
    }
    i += length;
    return value;
}

// Callers pass only scalar values up to U+10FFFF; the branch is chosen by how many bits the value
// needs.
void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

template <typename T> void write_le(std::uint8_t* record, std::size_t offset, T value)
{
    // memcpy copies the native byte order, so the build fails on a big-endian target rather than
    // writing swapped fields. memcpy also works at offsets that are not aligned for T.
    static_assert(std::endian::native == std::endian::little, "records are little-endian");
    std::memcpy(record + offset, &value, sizeof value);
}

template <typename T> T read_le(const std::uint8_t* record, std::size_t offset)
{
    T value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

} // namespace

std::u16string to_utf16(std::string_view text)
{
    std::u16string out;
    // No code point needs more UTF-16 units than UTF-8 bytes, so this reserve is an upper bound.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = next_code_point(text, i);
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // For example, U+1F600 minus 0x10000 is 0xF600, which gives the pair D83D DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string to_utf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A high surrogate counts as a pair only when a low surrogate follows it; then both units
        // are consumed.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            append_utf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            append_utf8(out, replacement);
        } else {
            append_utf8(out, unit);
        }
    }
    return out;
}

std::string to_utf8(const char16_t* text)
{
    return text ? to_utf8(std::u16string_view(text)) : std::string();
}

bool write_text_field(std::uint8_t* record, std::size_t offset, std::size_t width,
                      std::string_view text)
{
    const std::u16string units = to_utf16(text);
    // The check comes before any write, so nothing partial is left behind. A 520-byte field holds
    // at most 259 units plus the zero.
    if ((units.size() + 1) * 2 > width)
        return false;
    for (std::size_t k = 0; k < units.size(); ++k)
        write_le<std::uint16_t>(record, offset + 2 * k, units[k]);
    if (!units.empty())
        write_le<std::uint16_t>(record, offset + 2 * units.size(), 0);
    return true;
}

std::string read_text_field(const std::uint8_t* record, std::size_t offset, std::size_t width)
{
    std::u16string units;
    // The condition k + 1 < width keeps every read inside the field. An odd last byte is not read,
    // and a field with no zero yields all its units.
    for (std::size_t k = 0; k + 1 < width; k += 2) {
        const auto unit = read_le<std::uint16_t>(record, offset + k);
        if (unit == 0)
            break;
        units += static_cast<char16_t>(unit);
    }
    return to_utf8(units);
}

void write_int32(std::uint8_t* record, std::size_t offset, std::int32_t value)
{
    write_le(record, offset, value);
}

void write_int64(std::uint8_t* record, std::size_t offset, std::int64_t value)
{
    write_le(record, offset, value);
}

void write_float32(std::uint8_t* record, std::size_t offset, float value)
{
    write_le(record, offset, value);
}

std::int32_t read_int32(const std::uint8_t* record, std::size_t offset)
{
    return read_le<std::int32_t>(record, offset);
}

std::int64_t read_int64(const std::uint8_t* record, std::size_t offset)
{
    return read_le<std::int64_t>(record, offset);
}

float read_float32(const std::uint8_t* record, std::size_t offset)
{
    return read_le<float>(record, offset);
}

} // namespace xl
