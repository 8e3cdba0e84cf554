#pragma once

#include <string>

// Whether the cookies a caller holds for the address a request started at (`origin`) may be sent
// to `target`, an address the request was redirected to: only when the target's host is the
// origin's host or a name under it (not for an IP address), whatever the port, and never over
// plain http when the request started over https. Host names compare without regard to case;
// an address that does not parse gets no cookies.
bool cookies_may_go_to(const std::string& origin, const std::string& target);
