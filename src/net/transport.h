#pragma once

#include "net/response_body.h"
#include "net/web_fetch.h"

#include <algorithm>
#include <chrono>
#include <string>

// What web_fetch hands a transport: the request, the header text it sends (defaults added, names
// normalised), the settings fixed for every request and where the body goes.
struct TransportCall
{
    const WebRequest& request;
    // The request's method; GET when the request's value is out of range.
    HttpMethod method;
    std::string headers;
    // When the transfer must have ended, redirects included, and the longest wait for a
    // connection.
    WebClock::time_point ends;
    std::chrono::milliseconds connect_timeout;
    // Trusted besides the system's CA certificates; empty for none.
    std::string ca_file;
    // Receives the body of the final response only: a transport restarts it at each hop.
    ResponseBody& body;
};

// The whole milliseconds left until `ends`, at least 1 (a transport reads 0 as no limit).
inline std::chrono::milliseconds time_left(WebClock::time_point ends)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(ends - WebClock::now());
    return std::max(left, std::chrono::milliseconds(1));
}

// Why a transfer ended when its request's stop token was set.
inline constexpr const char* stopped_error = "stopped";

// Performs the call, writes the body into the call's ResponseBody and fills the response's
// headers, location and outcome (complete, status, error); a body the ResponseBody refuses (past
// the request's byte limit, not written) or a stop ends the transfer incomplete.
// Returns the cookies the server set as "a=1; b=2; ", ready to be merged into the caller's cookie
// text.
std::string fetch_with_curl(const TransportCall& call, WebResponse& response);
std::string fetch_with_qt(const TransportCall& call, WebResponse& response);
