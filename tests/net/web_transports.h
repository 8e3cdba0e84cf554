#pragma once

#include "net/web_fetch.h"

// Both transports, for tests that expect the same behaviour of each.
struct NamedTransport
{
    WebTransport transport;
    const char* name;
};

inline constexpr NamedTransport both_transports[] = {{WebTransport::Curl, "curl"},
                                                     {WebTransport::Qt, "qt"}};
