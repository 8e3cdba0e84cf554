#include "videosite/comment_list.h"

#include "data/regex_matcher.h"
#include "data/text_helpers.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

// One comment of the site's file: its moment in the video (seconds), its colour (decimal
// 0xRRGGBB), its sending time (Unix seconds) and its text.
constexpr const char* comment_pattern = R"(<d p=.*?(\d*\.\d*).*?(\d{4,8}).*?(\d{10}).*?>(.*?)</d>)";
constexpr std::uint32_t black = 0xFF000000;

// Far beyond any file the site serves (a few thousand comments, well under a megabyte), and
// small enough that listing it holds the window for a moment only. Larger files are refused.
constexpr std::size_t max_comment_file_bytes = 16 * 1024 * 1024;
constexpr int max_listed_comments = 50000;

// The whole seconds of a moment such as "75.5": the digits before the point.
long long whole_seconds(std::string_view moment)
{
    long long seconds = 0;
    const std::string_view digits = moment.substr(0, moment.find('.'));
    std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    return seconds;
}

// The comment's colour, opaque; white comments are shown black so they can be read on the list.
std::uint32_t comment_color(std::string_view decimal)
{
    if (decimal == "16777215")
        return black;
    unsigned long value = 0;
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    return 0xFF000000u | static_cast<std::uint32_t>(value & 0xFFFFFFu);
}

// At most one comment per "d" element of the file: room for the records, counted before matching.
std::size_t element_count(std::string_view file)
{
    std::size_t count = 0;
    for (auto at = file.find("<d "); at != std::string_view::npos; at = file.find("<d ", at + 3))
        ++count;
    return count;
}

// The record of one comment: its moment, its text, its colour and its sending time.
Comment comment_of(const RegexMatcher::Match& comment)
{
    return {duration_text(whole_seconds(comment.group(1))), std::string(comment.group(4)),
            comment_color(comment.group(2)), unix_time_text(comment.group(3))};
}

} // namespace

CommentList list_comments(std::string comment_file)
{
    if (comment_file.size() > max_comment_file_bytes)
        return {};
    CommentList list;
    list.comments.reserve(
        std::min(element_count(comment_file), std::size_t{max_listed_comments} + 1));
    RegexMatcher comments;
    // Each match becomes its record at once; the matches themselves are not kept.
    const bool ran =
        comments.scan(comment_pattern, comment_file, [&list](const RegexMatcher::Match& comment) {
            list.comments.push_back(comment_of(comment));
            return list.count() <= max_listed_comments;
        });
    // A file the pattern cannot run on (not UTF-8, runaway backtracking) or with too many
    // comments lists nothing.
    if (!ran || list.count() > max_listed_comments)
        return {};
    // The file's last comment comes first.
    std::reverse(list.comments.begin(), list.comments.end());
    list.file = std::move(comment_file);
    return list;
}
