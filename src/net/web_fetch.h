#pragma once

#include <chrono>
#include <cstddef>
#include <stop_token>
#include <string>

// How many body bytes an answer may have before its transfer is aborted as a failure. Answers and
// pictures are small; the updater and the skin files of the update list may be larger, and are
// written to their file as they arrive.
inline constexpr std::size_t answer_byte_limit = 8 * 1024 * 1024;
inline constexpr std::size_t file_byte_limit = 256 * 1024 * 1024;

// The clock of request deadlines.
using WebClock = std::chrono::steady_clock;
// The longest one transfer may take, redirects included, and the longest wait for a connection.
inline constexpr std::chrono::milliseconds transfer_time_limit = std::chrono::seconds(15);
inline constexpr std::chrono::milliseconds connect_time_limit = std::chrono::seconds(5);
// The deadline of a request that belongs to no action: only the transfer's own limit applies.
inline constexpr WebClock::time_point no_deadline = WebClock::time_point::max();

// The request methods, numbered by their request codes.
enum class HttpMethod {
    Get = 0,
    Post = 1,
    Head = 2,
    Put = 3,
    Options = 4,
    Delete = 5,
    Trace = 6,
    Connect = 7
};

// One HTTP(S) request. Only `url` is required. Every field has a default, so `WebRequest{url}` or
// `WebRequest{url, HttpMethod::Post, body}` builds one.
struct WebRequest
{
    // Full address, "http://" or "https://"; any other address is refused without a request.
    std::string url{};
    // A value outside the enumeration counts as GET.
    HttpMethod method = HttpMethod::Get;
    // POST body used when `body_bytes` is empty.
    std::string body_text{};
    // In/out cookie text "a=1; b=2": sent with the request, then replaced by the merged cookies.
    std::string cookies{};
    // POST body that takes precedence over `body_text` when not empty.
    std::string body_bytes{};
    // Extra request header lines ("Name: value") separated by "\r\n".
    std::string headers{};
    bool no_redirect = false;
    // The largest body accepted; a longer one aborts the transfer, which then counts as failed.
    std::size_t max_bytes = answer_byte_limit;
    // Once a stop is requested (from any thread) the transfer ends at once as a failure; a
    // request already stopped is not sent.
    std::stop_token stop{};
    // When the user action the request belongs to must be over: the transfer gets the time left
    // (never more than the transfer limit), and a request with no time left is not sent.
    WebClock::time_point deadline = no_deadline;
    // When not empty, the body is written as it arrives to a new file beside this path, which
    // replaces the file at the path only once the answer is ok(); otherwise it is removed, and the
    // path keeps what it had. The response's body then stays empty. A folder where no file can be
    // made fails the request before it is sent.
    std::string destination_file{};
};

struct WebResponse
{
    // The body of a complete transfer; empty when the transfer did not complete or the body went
    // to the request's destination file.
    std::string body{};
    // The merged cookie text, the same value `WebRequest::cookies` holds after the call.
    std::string cookies{};
    // The response header lines as received, separated by "\r\n".
    std::string headers{};
    // Where the server redirected to, when it did.
    std::string location{};
    // Whether the transport received the whole answer: false for an address that is not fetched,
    // no connection, a connection cut short, the time-out, a stop, a body past the byte limit or a
    // destination file that could not be written.
    bool complete = false;
    // The HTTP status of the last response, 0 when none arrived.
    int status = 0;
    // Why the transfer did not complete; empty when it did.
    std::string error{};
    // Whether the service could not be reached: no connection, no answer before the time ran
    // out, or no time left to ask. A stop, or a failure after the status line arrived (a body cut
    // short or past the byte limit), does not count.
    bool unreached = false;
    // Whether the transfer ended, or never began, because its request was stopped.
    bool stopped = false;
    // Whether the transfer ended because the body passed the request's byte limit.
    bool too_large = false;

    // A complete transfer with a 2xx status: the only kind of answer whose body counts.
    bool ok() const { return complete && status >= 200 && status <= 299; }
};

// libcurl serves every request unless a caller asks for the Qt Network transport, which follows
// its own rules for cookies and header lines.
enum class WebTransport { Curl, Qt };

// Initialises libcurl once for the whole process; call it at start-up before the first request.
void init_web_requests();

// Trusts the CA certificates of the PEM file at `pem_path` in addition to the system's for every
// later request (empty: the system's only). Set once at start-up from the configured endpoints;
// tests point it at their own certificate authority.
void trust_extra_ca_file(std::string pem_path);

// Blocking; returns the response and updates request.cookies. Never throws: a failed connection,
// a time-out (the transfer limit, or the request's deadline when sooner; the connect limit for
// the connection), a stop or a body past the request's byte limit gives an incomplete response
// with an empty body, which callers test with ok(). The Qt transport needs a QCoreApplication; it
// runs its own event loop on the calling thread.
WebResponse web_fetch(WebRequest& request, WebTransport transport = WebTransport::Curl);
