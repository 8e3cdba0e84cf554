/*
 * Converts the site's JSON subtitle file to SRT text. Each body entry becomes a numbered block
 * whose times go through srt_time and whose content has carriage returns and blank lines removed.
 * A file that does not parse yields an empty string.
 */
#include "videosite/subtitle_srt.h"

#include "data/json_doc.h"
#include "videosite/answer_seconds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A subtitle line may not hold an empty line: that would end its entry.
std::string without_blank_lines(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    // Each pass removes one newline of a "\n\n" pair, so "a\n\n\nb" shrinks to "a\nb".
    for (auto at = text.find("\n\n"); at != std::string::npos; at = text.find("\n\n"))
        text.erase(at, 1);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace

std::string srt_time(double seconds)
{
    // Negative times become 0. Example: 3725.5 s is 3725500 ms, which prints as "01:02:05,500".
    const long long total = std::llround(std::max(seconds, 0.0) * 1000);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld,%03lld", total / 3600000,
                  total / 60000 % 60, total / 1000 % 60, total % 1000);
    return text;
}

std::string srt_of_subtitle(const std::string& subtitle_file)
{
    JsonDoc file;
    if (!file.parse(subtitle_file))
        return {};
    std::string srt;
    const int entries = file.count("body");
    for (int i = 0; i < entries; ++i) {
        const std::string entry = "body[" + std::to_string(i) + "]";
        const double from = seconds_at(file, entry + ".from");
        // An end before the start is raised to the start, so no entry runs backwards.
        const double to = std::max(from, seconds_at(file, entry + ".to"));
        srt += std::to_string(i + 1) + "\n" + srt_time(from) + " --> " + srt_time(to) + "\n" +
               without_blank_lines(file.get_text(entry + ".content")) + "\n\n";
    }
    return srt;
}
