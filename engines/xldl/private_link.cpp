/*
 * Extracts the address wrapped in a scheme-prefixed link. The prefix is matched without regard to
 * case and trailing slashes are dropped. The rest is decoded as standard or URL-safe Base64, and
 * the "AA" and "ZZ" markers are stripped from the decoded text; any mismatch along the way gives
 * nothing.
 */
#include "private_link.h"

#include <cctype>

namespace {

constexpr std::string_view scheme = "thunder://";

// Maps one character to its six-bit value; '+' and '-' both give 62 and '/' and '_' both give 63,
// so both alphabets decode alike, and -1 marks anything else, including an '=' that is not at the
// end.
int base64_value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+' || c == '-')
        return 62;
    if (c == '/' || c == '_')
        return 63;
    return -1;
}

// Standard or URL-safe Base64, padding optional; nothing on any other character.
std::optional<std::string> base64_decode(std::string_view text)
{
    while (!text.empty() && text.back() == '=')
        text.remove_suffix(1);
    std::string out;
    unsigned int bits = 0;
    int count = 0;
    for (const char c : text) {
        const int value = base64_value(c);
        if (value < 0)
            return std::nullopt;
        // Unsigned shifts wrap without harm, since only the lowest count+6 bits are ever read; for
        // "QQ" (16, 16) the second step gives bits 1040 and count 12, so byte (1040>>4)&0xFF = 65
        // is emitted, and the 4 leftover bits are dropped.
        bits = (bits << 6) | static_cast<unsigned int>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

bool starts_with_no_case(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so the prefix must be written in lowercase.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

std::optional<std::string> decode_private_link(std::string_view link)
{
    if (!starts_with_no_case(link, scheme))
        return std::nullopt;
    link.remove_prefix(scheme.size());
    // Browsers add a "/" to such links; an encoded "AA...ZZ" never ends with one.
    while (!link.empty() && link.back() == '/')
        link.remove_suffix(1);
    const auto decoded = base64_decode(link);
    // Four bytes is the least that keeps both markers apart; "AAZZ" yields an empty address.
    if (!decoded || decoded->size() < 4 || !decoded->starts_with("AA") || !decoded->ends_with("ZZ"))
        return std::nullopt;
    return decoded->substr(2, decoded->size() - 4);
}
