/*
 * Parses both addresses with libcurl's URL API into a lower-cased scheme and host, then allows
 * cookies only when the scheme rule holds and the target host domain-matches the origin host.
 */
#include "net/cookie_scope.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <memory>
#include <optional>

namespace {

struct Address
{
    std::string scheme;
    std::string host;
};

std::string lower_case(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// curl_url_get allocates the text, so it is copied and released with curl_free.
std::optional<std::string> part_of(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK)
        return std::nullopt;
    std::string value = text;
    curl_free(text);
    return value;
}

std::optional<Address> parsed(const std::string& text)
{
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    if (!url ||
        curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_ALLOW_SPACE) != CURLUE_OK)
        return std::nullopt;
    const auto scheme = part_of(url.get(), CURLUPART_SCHEME);
    const auto host = part_of(url.get(), CURLUPART_HOST);
    // An address without a host, or with an empty one, gets no cookies, which also lets
    // is_ip_address read host.front().
    if (!scheme || !host || host->empty())
        return std::nullopt;
    return Address{lower_case(*scheme), lower_case(*host)};
}

// An IPv6 address comes in brackets; an IPv4 one is digits and dots only.
bool is_ip_address(const std::string& host)
{
    return host.front() == '[' || std::all_of(host.begin(), host.end(), [](unsigned char c) {
               return c == '.' || std::isdigit(c) != 0;
           });
}

// RFC 6265's domain match, with the origin's host as the domain.
bool host_within(const std::string& host, const std::string& domain)
{
    if (host == domain)
        return true;
    // Example: "cdn.example.com" lies within "example.com", but "badexample.com" does not, because
    // the character before the match must be a '.'.
    return !is_ip_address(domain) && !is_ip_address(host) && host.size() > domain.size() &&
           host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.';
}

} // namespace

bool cookies_may_go_to(const std::string& origin, const std::string& target)
{
    const auto from = parsed(origin);
    const auto to = parsed(target);
    if (!from || !to)
        return false;
    const bool secure = to->scheme == "https";
    // An https target is always allowed; an http target only when the origin was http too.
    const bool allowed_scheme = secure || (to->scheme == "http" && from->scheme == "http");
    return allowed_scheme && host_within(to->host, from->host);
}
