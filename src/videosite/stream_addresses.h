#pragma once

#include <string>
#include <vector>

// Whether the address is on a peer-CDN host, which is often out of reach: a host of the site's
// "mcdn.bilivideo.cn" with a port, or one of "szbdyd.com".
bool is_peer_cdn_address(const std::string& address);

// The addresses of one stream in the order to try them: as the answer lists them (its base
// address, then its backups), with the peer-CDN ones moved last in their own order. Empty
// addresses and repeats are left out.
std::vector<std::string> stream_addresses_in_order(const std::vector<std::string>& listed);
