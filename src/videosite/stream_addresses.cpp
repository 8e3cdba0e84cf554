/*
 * Orders a stream's listed addresses for trying. host_and_port cuts out the lowered host of each
 * address, is_domain_or_below matches that host against a domain on a label boundary, and
 * stream_addresses_in_order drops empty and repeated addresses before moving the peer-CDN hosts to
 * the end.
 */
#include "videosite/stream_addresses.h"

#include <algorithm>
#include <string_view>

namespace {

// The "name:port" part of an address, lowered; empty when it has no "//".
std::string host_and_port(const std::string& address)
{
    const auto start = address.find("//");
    if (start == std::string::npos)
        return {};
    const auto end = address.find_first_of("/?#", start + 2);
    std::string host = address.substr(start + 2, end == std::string::npos ? end : end - start - 2);
    std::transform(host.begin(), host.end(), host.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return host;
}

bool is_domain_or_below(std::string_view name, std::string_view domain)
{
    // The dot test stops "xszbdyd.com" from matching "szbdyd.com", while "a.szbdyd.com" and
    // "szbdyd.com" itself both match.
    return name == domain || (name.size() > domain.size() && name.ends_with(domain) &&
                              name[name.size() - domain.size() - 1] == '.');
}

} // namespace

bool is_peer_cdn_address(const std::string& address)
{
    const std::string host = host_and_port(address);
    // Without a colon, rfind gives npos and substr keeps the whole host. The mcdn domain then does
    // not count, while "szbdyd.com" matches with or without a port.
    const auto colon = host.rfind(':');
    const std::string_view name = std::string_view(host).substr(0, colon);
    const bool has_port = colon != std::string::npos;
    return (has_port && is_domain_or_below(name, "mcdn.bilivideo.cn")) ||
           is_domain_or_below(name, "szbdyd.com");
}

std::vector<std::string> stream_addresses_in_order(const std::vector<std::string>& listed)
{
    std::vector<std::string> ordered;
    for (const auto& address : listed) {
        if (!address.empty() && std::find(ordered.begin(), ordered.end(), address) == ordered.end())
            ordered.push_back(address);
    }
    // stable_partition keeps the listed order inside both groups, so the base address stays ahead
    // of its backups whenever both are non-peer.
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const std::string& address) { return !is_peer_cdn_address(address); });
    return ordered;
}
