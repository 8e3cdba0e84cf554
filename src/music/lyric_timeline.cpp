/*
 * Parses LRC text into lines sorted by time and finds the line for a moment of playback by binary
 * search. The constructor reads each line's leading bracketed stamps and stores the remaining text
 * once per stamp. It then stable-sorts the entries, so equal times keep file order, and line_at
 * relies on that order.
 */
#include "music/lyric_timeline.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>
#include <string_view>

namespace {

// The time of a "mm:ss", "mm:ss.xx" or "mm:ss:xx" stamp in seconds; nothing for any other text.
std::optional<double> stamp_seconds(std::string_view stamp)
{
    const std::size_t colon = stamp.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    int minutes = 0;
    // Minutes must be all digits, so a tag such as "ar:name" fails here and ends the stamps.
    const auto [end, error] = std::from_chars(stamp.data(), stamp.data() + colon, minutes);
    if (error != std::errc() || end != stamp.data() + colon)
        return std::nullopt;
    std::string seconds_text(stamp.substr(colon + 1));
    // A second colon becomes a decimal point: "01:05:50" reads as 60 + 5.5 = 65.5 s.
    std::replace(seconds_text.begin(), seconds_text.end(), ':', '.');
    if (seconds_text.empty() || seconds_text.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    double seconds = 0;
    std::istringstream(seconds_text) >> seconds;
    return minutes * 60.0 + seconds;
}

} // namespace

LyricTimeline::LyricTimeline(const std::string& lrc)
{
    std::istringstream lines(lrc);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<double> times;
        std::string_view rest = line;
        // Stamps are read while the line starts with "[". The first bracket that is not a stamp
        // stops the loop, and the rest, that bracket included, is the text. "[00:01][00:05]Hi"
        // gives two entries, at 1 s and 5 s, both "Hi".
        while (rest.size() > 1 && rest.front() == '[') {
            const std::size_t close = rest.find(']');
            if (close == std::string_view::npos)
                break;
            const auto seconds = stamp_seconds(rest.substr(1, close - 1));
            if (!seconds)
                break;
            times.push_back(*seconds);
            rest.remove_prefix(close + 1);
        }
        for (double seconds : times)
            lines_.push_back({seconds, std::string(rest)});
    }
    std::stable_sort(lines_.begin(), lines_.end(),
                     [](const Line& a, const Line& b) { return a.seconds < b.seconds; });
}

std::string LyricTimeline::line_at(double seconds) const
{
    // upper_bound finds the first line later than `seconds`, and the one before it is current. At
    // 5 s, with lines at 1 s and 5 s, the 5 s line is shown.
    const auto after =
        std::upper_bound(lines_.begin(), lines_.end(), seconds,
                         [](double at, const Line& line) { return at < line.seconds; });
    return after == lines_.begin() ? std::string() : std::prev(after)->text;
}
