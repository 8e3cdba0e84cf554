/*
 * Case-blind search, trimming and line splitting over std::string; the search compares bytes
 * through std::tolower on their unsigned values.
 */
#include "net/http_text.h"

#include <algorithm>
#include <cctype>

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string::size_type find_no_case(const std::string& text, const std::string& what,
                                    std::string::size_type from)
{
    // A start equal to the size is allowed and searches an empty range.
    if (from > text.size())
        return std::string::npos;
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    const auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                                   what.begin(), what.end(), same);
    // An empty `what` matches at `from`, so find_no_case("abc", "", 3) returns 3 rather than npos.
    if (found == text.end() && !what.empty())
        return std::string::npos;
    return static_cast<std::string::size_type>(found - text.begin());
}

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        // Only "\r\n" separates lines; a lone "\n" stays inside its line, so "a\nb" is one line.
        const auto end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}
