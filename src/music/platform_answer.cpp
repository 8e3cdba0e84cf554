/*
 * Helpers shared by the platform clients: fetching and classifying JSON answers, and shaping text
 * for requests and lyrics. fetch_json maps transport and HTTP results onto PlatformFailure. The
 * remaining functions are pure text transforms that build JSON strings, read digits, decode
 * Base64, repair single-quoted JSON and format LRC timestamps.
 */
#include "music/platform_answer.h"

#include "data/json_doc.h"
#include "net/web_action.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int too_many_requests = 429;

} // namespace

PlatformFailure fetch_json(WebRequest& request, const WebAction& action, JsonDoc& doc)
{
    const WebResponse response = action.fetch(request);
    // A zero status counts as no answer, the same as an unreached host.
    if (response.unreached || response.status == 0)
        return PlatformFailure::Unreached;
    // Checked before ok(), so a 429 is reported as RateLimited and not as ChangedShape.
    if (response.status == too_many_requests)
        return PlatformFailure::RateLimited;
    if (!response.ok() || !doc.parse(response.body))
        return PlatformFailure::ChangedShape;
    return PlatformFailure::None;
}

std::string fetch_text(WebRequest& request, const WebAction& action)
{
    const WebResponse response = action.fetch(request);
    return response.ok() ? response.body : std::string();
}

std::string joined_names(const JsonDoc& doc, const std::string& array, const std::string& field)
{
    std::string names;
    const int count = doc.count(array);
    for (int i = 0; i < count; ++i) {
        const std::string name = doc.get_text(array + "[" + std::to_string(i) + "]." + field);
        // Empty names are skipped, so ["A","","B"] gives "A/B" with no doubled slash.
        if (name.empty())
            continue;
        if (!names.empty())
            names += '/';
        names += name;
    }
    return names;
}

std::string lrc_lines(std::string_view lyric)
{
    std::string lines;
    while (!lyric.empty()) {
        const std::size_t end = lyric.find('\n');
        std::string_view line = lyric.substr(0, end);
        // Strips the CR of CRLF line endings before the test and before keeping the line.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line.front() == '[') {
            lines += line;
            lines += '\n';
        }
        // The last line needs no newline of its own to be kept.
        if (end == std::string_view::npos)
            break;
        lyric.remove_prefix(end + 1);
    }
    return lines;
}

std::string json_quoted(std::string_view text)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string quoted = "\"";
    // Bytes from 0x80 up are copied unchanged, so UTF-8 text passes through.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20) {
            quoted += "\\u00";
            quoted += digits[c >> 4];
            quoted += digits[c & 0x0F];
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + '"';
}

std::string leading_digits(std::string_view text)
{
    std::size_t end = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return std::string(text.substr(0, end));
}

std::string base64_decoded(std::string_view text)
{
    static constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned int bits = 0;
    int held = 0;
    for (char c : text) {
        if (c == '\r' || c == '\n')
            continue;
        const std::size_t value = alphabet.find(c);
        if (value == std::string_view::npos)
            break;
        // Each character adds six bits; once eight or more are held, the top eight are emitted.
        // Only the low bits still held matter, so bits shifting out of the unsigned value lose
        // nothing.
        bits = (bits << 6) | static_cast<unsigned int>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    return bytes;
}

std::string single_quotes_as_json(std::string_view text)
{
    std::string json;
    json.reserve(text.size());
    // The quote character that opened the current string, or 0 when outside any string.
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote == 0) {
            if (c == '"' || c == '\'') {
                quote = c;
                json += '"';
            } else {
                json += c;
            }
            continue;
        }
        // Escapes stay escapes. Example: 'it\'s' becomes "it's", while \n and \" inside either
        // kind of quote are copied as they are.
        if (c == '\\' && i + 1 < text.size()) {
            // An escaped single quote needs no escape in double quotes.
            if (text[i + 1] != '\'' || quote == '"')
                json += c;
            json += text[++i];
        } else if (c == quote) {
            quote = 0;
            json += '"';
        } else if (c == '"') {
            json += "\\\"";
        } else {
            json += c;
        }
    }
    return json;
}

std::string lrc_stamp(double seconds)
{
    // Clamped into range and rounded to hundredths. Example: 75.5 gives 7550, which becomes
    // minutes 1, seconds 15 and hundredths 50, so "[01:15.50]".
    const long hundredths = std::lround(std::clamp(seconds, 0.0, 359999.99) * 100);
    const auto two_digits = [](long value) {
        return std::string(1, static_cast<char>('0' + value / 10)) +
               static_cast<char>('0' + value % 10);
    };
    const long minutes = hundredths / 6000;
    // From 100 minutes on, the minutes are written in full, up to 5999 at the clamp.
    return "[" + (minutes < 100 ? two_digits(minutes) : std::to_string(minutes)) + ":" +
           two_digits(hundredths / 100 % 60) + "." + two_digits(hundredths % 100) + "]";
}

bool is_letters_and_digits(std::string_view text)
{
    // Empty text is false.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}
