#include "net/web_fetch.h"

#include "net/cookie_merge.h"
#include "net/http_text.h"
#include "net/request_headers.h"
#include "net/response_body.h"
#include "net/transport.h"

#include <algorithm>
#include <curl/curl.h>
#include <mutex>

namespace {

std::mutex extra_ca_mutex;
std::string extra_ca_file;

std::string trusted_extra_ca_file()
{
    const std::lock_guard lock(extra_ca_mutex);
    return extra_ca_file;
}

// Only web addresses are fetched; the content service reads its file:// tree itself.
bool is_web_address(const std::string& url)
{
    return find_no_case(url, "http://") == 0 || find_no_case(url, "https://") == 0;
}

HttpMethod known_method(HttpMethod method)
{
    const int code = static_cast<int>(method);
    return code >= 0 && code <= static_cast<int>(HttpMethod::Connect) ? method : HttpMethod::Get;
}

// When a transfer that starts now must have ended: at the transfer limit, or sooner at the
// request's deadline.
WebClock::time_point transfer_end(const WebRequest& request)
{
    const WebClock::time_point now = WebClock::now();
    return request.deadline - now < transfer_time_limit ? request.deadline
                                                        : now + transfer_time_limit;
}

// Whether less than a millisecond is left until `ends`: too little to ask anything. A transfer
// cut at its deadline ends at or after it, so a request that follows it in the same action is
// never sent.
bool no_time_left(WebClock::time_point ends)
{
    return ends - WebClock::now() < std::chrono::milliseconds(1);
}

// Hands the body of a complete answer over, or puts the written file in place of the destination
// when the answer is ok(); a file that cannot take its place makes the transfer a failure.
void hand_over(ResponseBody& body, const WebRequest& request, WebResponse& result)
{
    if (request.destination_file.empty()) {
        if (result.complete)
            result.body = body.take();
    } else if (result.ok() && !body.keep_file()) {
        result.complete = false;
        result.error = "the answer could not be put in place of " + request.destination_file;
    }
}

// Runs the request over the transport, its body going where the request says, and merges the
// cookies the server set into the request's.
void transfer(WebRequest& request, WebTransport transport, WebResponse& result)
{
    ResponseBody body(request.max_bytes, request.destination_file);
    if (!body.ready()) {
        result.error = "no file can be written beside " + request.destination_file;
        return;
    }
    const WebClock::time_point ends = transfer_end(request);
    const HttpMethod method = known_method(request.method);
    const TransportCall call{
        request,
        method,
        normalise_header_names(with_default_headers(request.headers, request.url, method)),
        ends,
        std::min(connect_time_limit, time_left(ends)),
        trusted_extra_ca_file(),
        body};
    const std::string set_cookies = transport == WebTransport::Curl ? fetch_with_curl(call, result)
                                                                    : fetch_with_qt(call, result);
    request.cookies = merge_cookies(request.cookies, set_cookies);
    // No status line means the service never answered, whatever the transport says.
    result.stopped = !result.complete && request.stop.stop_requested();
    result.unreached = !result.complete && result.status == 0 && !result.stopped;
    result.too_large = !result.complete && !result.stopped && result.error == body.too_long_error();
    hand_over(body, request, result);
}

} // namespace

void init_web_requests()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

void trust_extra_ca_file(std::string pem_path)
{
    const std::lock_guard lock(extra_ca_mutex);
    extra_ca_file = std::move(pem_path);
}

WebResponse web_fetch(WebRequest& request, WebTransport transport)
{
    WebResponse result;
    if (!is_web_address(request.url)) {
        result.error = "not an http or https address";
    } else if (request.stop.stop_requested()) {
        result.error = stopped_error;
        result.stopped = true;
    } else if (const WebClock::time_point ends = transfer_end(request); no_time_left(ends)) {
        result.error = "no time left to ask";
        result.unreached = true;
    } else {
        transfer(request, transport, result);
    }
    // Part of an answer is no answer; its memory goes at once.
    if (!result.complete)
        std::string().swap(result.body);
    result.cookies = request.cookies;
    return result;
}
