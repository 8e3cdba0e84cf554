#include "net/cookie_merge.h"

#include <algorithm>
#include <vector>

namespace {

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Splits a cookie text at "; "; a separator at the very end yields no empty last part.
std::vector<std::string> cookie_parts(const std::string& text)
{
    std::string normalised = trimmed(text);
    if (!normalised.empty() && normalised.back() == ';')
        normalised += ' ';
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (start < normalised.size()) {
        const auto separator = normalised.find("; ", start);
        if (separator == std::string::npos) {
            parts.push_back(normalised.substr(start));
            break;
        }
        parts.push_back(normalised.substr(start, separator - start));
        start = separator + 2;
    }
    return parts;
}

std::string cookie_name(const std::string& part)
{
    return trimmed(part.substr(0, part.find('=')));
}

bool is_deleted(const std::string& part)
{
    static const std::string marker = "=deleted";
    return part.size() >= marker.size() &&
           part.compare(part.size() - marker.size(), marker.size(), marker) == 0;
}

} // namespace

std::string merge_cookies(const std::string& old, const std::string& fresh)
{
    std::vector<std::string> parts = cookie_parts(fresh);
    std::vector<std::string> fresh_names;
    for (const auto& part : parts)
        fresh_names.push_back(cookie_name(part));
    for (const auto& part : cookie_parts(old)) {
        if (std::find(fresh_names.begin(), fresh_names.end(), cookie_name(part)) ==
            fresh_names.end())
            parts.push_back(part);
    }
    std::vector<std::string> kept;
    for (const auto& part : parts) {
        if (!is_deleted(part) && std::find(kept.begin(), kept.end(), part) == kept.end())
            kept.push_back(part);
    }
    std::string merged;
    for (const auto& part : kept) {
        if (!merged.empty())
            merged += "; ";
        merged += part;
    }
    return merged;
}
