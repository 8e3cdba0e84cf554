#include "data/json_text.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr char32_t replacement_character = 0xfffd;

bool is_continuation(unsigned char byte)
{
    return (byte & 0xc0) == 0x80;
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Expects four hexadecimal digits, checked first with is_hex4; example: 00e9 gives 0xE9.
char32_t read_hex4(const char* text)
{
    char32_t unit = 0;
    for (int i = 0; i < 4; ++i)
        unit = unit * 16 + static_cast<char32_t>(hex_value(text[i]));
    return unit;
}

char* write_utf8(char* out, char32_t code_point)
{
    if (code_point < 0x80) {
        *out++ = static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        *out++ = static_cast<char>(0xc0 | (code_point >> 6));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3f));
    } else if (code_point < 0x10000) {
        *out++ = static_cast<char>(0xe0 | (code_point >> 12));
        *out++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3f));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3f));
    } else {
        *out++ = static_cast<char>(0xf0 | (code_point >> 18));
        *out++ = static_cast<char>(0x80 | ((code_point >> 12) & 0x3f));
        *out++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3f));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3f));
    }
    return out;
}

bool is_high_surrogate(char32_t unit)
{
    return unit >= 0xd800 && unit <= 0xdbff;
}

bool is_low_surrogate(char32_t unit)
{
    return unit >= 0xdc00 && unit <= 0xdfff;
}

// Decodes the \u escape at `in` (six characters, digits checked by the caller), joining it with a
// directly following low-surrogate escape. Advances `in` past what it used.
char32_t read_unicode_escape(const char*& in, const char* end)
{
    const char32_t unit = read_hex4(in + 2);
    in += 6;
    if (is_high_surrogate(unit) && end - in >= 6 && in[0] == '\\' && in[1] == 'u' &&
        is_hex4(in + 2) && is_low_surrogate(read_hex4(in + 2))) {
        const char32_t low = read_hex4(in + 2);
        in += 6;
        // Example: D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
    }
    // A high surrogate that is not followed by a low-surrogate escape uses only its own six
    // characters; the next escape is decoded on its own.
    if (is_high_surrogate(unit) || is_low_surrogate(unit))
        return replacement_character;
    return unit;
}

} // namespace

// The allowed range of the second byte rejects what the lead alone cannot: E0 needs A0 to BF (no
// overlong form), ED allows only up to 9F (no surrogates), F0 needs 90 or more and F4 allows only
// up to 8F (nothing beyond U+10FFFF). Leads C0, C1 and F5 upward are refused at once. `available`
// must be at least 1.
Utf8Step read_utf8(const unsigned char* bytes, std::size_t available)
{
    const unsigned char lead = bytes[0];
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t code_point = 0;
    unsigned char second_low = 0x80;
    unsigned char second_high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code_point = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code_point = lead & 0x0f;
        second_low = lead == 0xe0 ? 0xa0 : 0x80;
        second_high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code_point = lead & 0x07;
        second_low = lead == 0xf0 ? 0x90 : 0x80;
        second_high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return {replacement_character, 1};
    }
    if (available < length || bytes[1] < second_low || bytes[1] > second_high)
        return {replacement_character, 1};
    for (std::size_t i = 1; i < length; ++i) {
        if (!is_continuation(bytes[i]))
            return {replacement_character, 1};
        code_point = (code_point << 6) | (bytes[i] & 0x3f);
    }
    return {code_point, length};
}

std::size_t utf16_length(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const Utf8Step step = read_utf8(bytes + i, text.size() - i);
        // Example: é followed by U+1F600 gives 1 + 2 = 3 units.
        units += step.code_point >= 0x10000 ? 2 : 1;
        i += step.length;
    }
    return units;
}

std::int32_t leading_int(std::string_view text)
{
    std::size_t i = 0;
    // White space here is the space and the characters from tab through carriage return.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Digits are added only while the magnitude is at most 2^31, so the 64-bit value stays at
        // most about 2.2e10 however many digits follow.
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (text[i] - '0');
    }
    // Example: -3000000000 gives -2147483648, and 99999999999 gives 2147483647.
    if (negative)
        return static_cast<std::int32_t>(-std::min(magnitude, limit));
    return static_cast<std::int32_t>(std::min(magnitude, limit - 1));
}

// Reads four characters, so the caller must make sure they exist.
bool is_hex4(const char* text)
{
    return hex_value(text[0]) >= 0 && hex_value(text[1]) >= 0 && hex_value(text[2]) >= 0 &&
           hex_value(text[3]) >= 0;
}

std::size_t decode_escapes(char* text, std::size_t size, bool decode_unicode)
{
    // Every escape is at least as long as what it decodes to, so writing can follow reading in
    // the same buffer.
    const char* in = text;
    const char* end = text + size;
    char* out = text;
    while (in < end) {
        // The run up to the next backslash moves as one block.
        const auto* backslash =
            static_cast<const char*>(std::memchr(in, '\\', static_cast<std::size_t>(end - in)));
        const char* run_end = backslash != nullptr ? backslash : end;
        if (out != in)
            std::memmove(out, in, static_cast<std::size_t>(run_end - in));
        out += run_end - in;
        in = run_end;
        if (in == end)
            break;
        // A backslash as the last byte is copied as it is.
        if (end - in < 2) {
            *out++ = *in++;
            continue;
        }
        const char escaped = in[1];
        switch (escaped) {
        case '\\':
        case '/':
        case '"':
            *out++ = escaped;
            in += 2;
            break;
        case 'b':
            *out++ = '\b';
            in += 2;
            break;
        case 't':
            *out++ = '\t';
            in += 2;
            break;
        case 'r':
            *out++ = '\r';
            in += 2;
            break;
        case 'f':
            *out++ = '\f';
            in += 2;
            break;
        // Example: a\nb becomes a, CR, LF, b; an escaped \r followed by an escaped \n gives a
        // single CR before the LF.
        case 'n':
            // Line breaks are written the Windows way for the text controls that show them.
            if (out != text && out[-1] != '\r')
                *out++ = '\r';
            *out++ = '\n';
            in += 2;
            break;
        case 'u':
            // Without decoding, or with bad digits, the escape falls through: the backslash and
            // 'u' are written, and the characters after them are copied as a plain run.
            if (decode_unicode && end - in >= 6 && is_hex4(in + 2)) {
                const char32_t code_point = read_unicode_escape(in, end);
                // A decoded code point 0 is dropped, so no NUL byte enters the text.
                if (code_point != 0)
                    out = write_utf8(out, code_point);
                break;
            }
            [[fallthrough]];
        default:
            *out++ = '\\';
            *out++ = escaped;
            in += 2;
            break;
        }
    }
    return static_cast<std::size_t>(out - text);
}
