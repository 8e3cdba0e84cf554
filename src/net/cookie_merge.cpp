/*
 * Implements merge_cookies by splitting both texts into "name=value" parts. The fresh parts come
 * first, then each old part whose name no fresh part has; parts set to "deleted" and repeated
 * parts are then dropped, and the rest are joined with "; ".
 */
#include "net/cookie_merge.h"

#include "net/http_text.h"

#include <algorithm>
#include <vector>

namespace {

// Splits a cookie text at "; "; a separator at the very end yields no empty last part.
std::vector<std::string> cookie_parts(const std::string& text)
{
    // Example: " a=1; b=2;" trims to "a=1; b=2;" and gains a space, then splits into "a=1" and
    // "b=2".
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
    // A part without '=' is its own name.
    return trimmed(part.substr(0, part.find('=')));
}

bool is_deleted(const std::string& part)
{
    static const std::string marker = "=deleted";
    return part.size() >= marker.size() &&
           part.compare(part.size() - marker.size(), marker.size(), marker) == 0;
}

bool contains(const std::vector<std::string>& list, const std::string& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

} // namespace

std::string merge_cookies(const std::string& old, const std::string& fresh)
{
    std::vector<std::string> parts = cookie_parts(fresh);
    std::vector<std::string> fresh_names;
    for (const auto& part : parts)
        fresh_names.push_back(cookie_name(part));
    for (const auto& part : cookie_parts(old)) {
        if (!contains(fresh_names, cookie_name(part)))
            parts.push_back(part);
    }
    std::vector<std::string> kept;
    for (const auto& part : parts) {
        // Repeats compare whole parts, so two fresh "a=1" are kept once, while fresh "a=1" and
        // "a=2" both stay.
        if (!is_deleted(part) && !contains(kept, part))
            kept.push_back(part);
    }
    // An empty part (an empty Set-Cookie value) may stay between cookies, but never at either
    // end, where it would leave a separator dangling.
    while (!kept.empty() && kept.back().empty())
        kept.pop_back();
    std::string merged;
    for (const auto& part : kept) {
        if (!merged.empty())
            merged += "; ";
        merged += part;
    }
    return merged;
}
