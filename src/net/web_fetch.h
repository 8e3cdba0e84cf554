#pragma once

#include <string>

// One HTTP(S) request. Only `url` is required.
// Every field has a default, so `WebRequest{url}` or `WebRequest{url, 1, body}` builds one.
struct WebRequest
{
    // Full address, "http://" or "https://"; any other address is refused without a request.
    std::string url{};
    // 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5 DELETE, 6 TRACE, 7 CONNECT; others count as 0.
    int method = 0;
    // POST body used when `body_bytes` is empty.
    std::string body_text{};
    // In/out cookie text "a=1; b=2": sent with the request, then replaced by the merged cookies.
    std::string cookies{};
    // POST body that takes precedence over `body_text` when not empty.
    std::string body_bytes{};
    // Extra request header lines ("Name: value") separated by "\r\n".
    std::string headers{};
    bool no_redirect = false;
};

struct WebResponse
{
    std::string body{};
    // The merged cookie text, the same value `WebRequest::cookies` holds after the call.
    std::string cookies{};
    // The response header lines as received, separated by "\r\n".
    std::string headers{};
    // Where the server redirected to, when it did.
    std::string location{};
};

// libcurl serves every request unless a caller asks for the Qt Network transport, which follows
// its own rules for cookies and header lines.
enum class WebTransport { Curl, Qt };

// Initialises libcurl once for the whole process; call it at start-up before the first request.
void init_web_requests();

// Blocking; returns the body; fills *response when given; updates request.cookies. Never throws:
// a failed connection or a time-out (15 s) gives whatever body was received, usually nothing.
// The Qt transport needs a QCoreApplication; it runs its own event loop on the calling thread.
std::string web_fetch(WebRequest& request, WebResponse* response = nullptr,
                      WebTransport transport = WebTransport::Curl);
