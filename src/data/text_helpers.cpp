#include "data/text_helpers.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <openssl/evp.h>
#include <optional>

namespace {

constexpr long long utc8_offset_seconds = 8 * 3600;
// Millisecond values are JavaScript dates, which end at 8.64e15 ms after 1970.
constexpr std::uint64_t latest_millisecond = 8'640'000'000'000'000;

bool all_digits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a text of digits, or nothing when it holds more than 16 significant digits.
std::optional<std::uint64_t> digits_value(std::string_view digits)
{
    const auto first = digits.find_first_not_of('0');
    if (first == std::string_view::npos)
        return 0;
    digits.remove_prefix(first);
    if (digits.size() > 16)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

// Appends `value` in decimal, with leading zeros up to `width` digits; a sign counts as a digit.
void append_padded(std::string& text, long long value, std::size_t width)
{
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    if (length < width)
        text.append(width - length, '0');
    text.append(digits, length);
}

// Writes `value` as exactly `width` decimal digits ending before `end`; returns the start.
char* write_digits(char* end, unsigned value, int width)
{
    for (int i = 0; i < width; ++i, value /= 10)
        *--end = static_cast<char>('0' + value % 10);
    return end;
}

// Written digit by digit rather than through printf: a comment list formats one per row. Ten
// digits of seconds end in the year 2286, so the year always has four digits.
std::string utc8_seconds_text(long long seconds)
{
    using namespace std::chrono;
    const sys_seconds moment{std::chrono::seconds{seconds + utc8_offset_seconds}};
    const auto day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{moment - day};
    char text[] = "0000-00-00 00:00:00";
    write_digits(text + 4, static_cast<unsigned>(int(date.year())), 4);
    write_digits(text + 7, unsigned(date.month()), 2);
    write_digits(text + 10, unsigned(date.day()), 2);
    write_digits(text + 13, static_cast<unsigned>(time.hours().count()), 2);
    write_digits(text + 16, static_cast<unsigned>(time.minutes().count()), 2);
    write_digits(text + 19, static_cast<unsigned>(time.seconds().count()), 2);
    return std::string(text, sizeof text - 1);
}

std::string local_milliseconds_text(std::uint64_t milliseconds)
{
    const auto seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%lld-%d-%d %02d:%02d:%02d", local.tm_year + 1900LL,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

char ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::size_t find_from(std::string_view source, std::string_view what, std::size_t from,
                      bool ignore_case)
{
    if (!ignore_case)
        return source.find(what, from);
    const auto found =
        std::search(source.begin() + static_cast<std::ptrdiff_t>(from), source.end(), what.begin(),
                    what.end(), [](char a, char b) { return ascii_lower(a) == ascii_lower(b); });
    return found == source.end() && !what.empty()
               ? std::string_view::npos
               : static_cast<std::size_t>(found - source.begin());
}

const char* full_width_form(char c)
{
    switch (c) {
    case '?':
        return "？";
    case '/':
        return "／";
    case '\\':
        return "＼";
    case '<':
        return "＜";
    case '>':
        return "＞";
    case '*':
        return "＊";
    case '|':
        return "｜";
    case ':':
        return "：";
    case '"':
        return "＂";
    default:
        return nullptr;
    }
}

struct Character
{
    char32_t code_point; // 0xFFFFFFFF for a byte that does not start a valid sequence
    std::size_t length;
};

constexpr char32_t broken = 0xFFFFFFFF;

// Decodes the UTF-8 character at `at`, rejecting overlong forms, surrogates and values past
// U+10FFFF; a broken sequence yields one byte.
Character character_at(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return {broken, 1};
    }
    if (at + length > text.size())
        return {broken, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return {broken, 1};
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {broken, 1};
    return {value, length};
}

// Characters a name cannot hold or that would make it show as something else: path separators,
// NUL and the other control characters (a line break would split the name's one line in the list
// and the history), and the bidirectional embeddings, overrides and isolates, which reorder how
// the rest of the name shows ("x\u202Egpj.exe").
bool replaced_in_file_name(char32_t c)
{
    return c == '/' || c == '\\' || c < 0x20 || (c >= 0x7F && c <= 0x9F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

std::string unix_time_text(std::string_view timestamp)
{
    if (!all_digits(timestamp))
        return {};
    const auto value = digits_value(timestamp);
    if (timestamp.size() == 10)
        return utc8_seconds_text(static_cast<long long>(*value));
    if (!value || *value > latest_millisecond)
        return {};
    return local_milliseconds_text(*value);
}

std::string without_trailing_slashes(std::string_view text)
{
    const auto last = text.find_last_not_of('/');
    return std::string(text.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

std::string duration_text(long long seconds)
{
    std::string text;
    append_padded(text, seconds < 60 ? 0 : seconds / 60, 2);
    text += ':';
    append_padded(text, seconds < 60 ? seconds : seconds % 60, 2);
    return text;
}

std::string translate_quote_marker(std::string_view text)
{
    constexpr std::string_view marker = "#引号";
    std::string result;
    std::size_t from = 0;
    for (auto at = text.find(marker); at != std::string_view::npos; at = text.find(marker, from)) {
        result.append(text.substr(from, at - from)).push_back('"');
        from = at + marker.size();
    }
    return result.append(text.substr(from));
}

std::string text_between(std::string_view source, std::string_view left, std::string_view right,
                         long long start, bool ignore_case)
{
    const auto left_marker = translate_quote_marker(left);
    const auto right_marker = translate_quote_marker(right);
    const auto from = static_cast<std::size_t>(std::max(start, 1LL) - 1);
    if (from > source.size())
        return {};
    const auto left_at = find_from(source, left_marker, from, ignore_case);
    if (left_at == std::string_view::npos)
        return {};
    const auto inner = left_at + left_marker.size();
    const auto right_at = find_from(source, right_marker, inner, ignore_case);
    if (right_at == std::string_view::npos)
        return {};
    return std::string(source.substr(inner, right_at - inner));
}

std::string hex_text(std::string_view bytes, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(2 * bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        text += digits[value >> 4];
        text += digits[value & 0x0F];
    }
    return text;
}

std::string base64_encode(std::string_view bytes)
{
    // EVP_EncodeBlock takes an int length: encode in pieces of whole 3-byte groups, each right
    // after the previous one. It also writes a terminating zero, hence the one spare byte.
    constexpr std::size_t piece = 3 * 1024 * 1024;
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    std::size_t written = 0;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const auto part = bytes.substr(at, piece);
        written += static_cast<std::size_t>(EVP_EncodeBlock(
            reinterpret_cast<unsigned char*>(text.data() + written),
            reinterpret_cast<const unsigned char*>(part.data()), static_cast<int>(part.size())));
    }
    text.resize(written);
    return text;
}

std::string full_width_file_name(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        const char* wide = full_width_form(c);
        if (wide)
            result += wide;
        else
            result += c;
    }
    return result;
}

std::string safe_file_name(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto c = character_at(text, at);
        if (c.code_point != broken && !replaced_in_file_name(c.code_point))
            result.append(text.substr(at, c.length));
        else
            result += '_';
        at += c.length;
    }
    return result;
}
