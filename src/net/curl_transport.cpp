#include "net/cookie_scope.h"
#include "net/curl_session.h"
#include "net/http_text.h"
#include "net/transport.h"

#include <algorithm>

namespace {

// As many hops as the Qt transport follows.
constexpr int max_redirects = 20;

// The value of a line that starts with "Set-Cookie: " in any case; the attributes are cut off
// only when a "; " shows there are some.
std::string cookie_of_line(const std::string& line)
{
    std::string value = line.substr(std::string("Set-Cookie:").size());
    if (line.find("; ") != std::string::npos)
        value = value.substr(0, value.find(';'));
    return trimmed(value);
}

// The cookies of every response of the redirect chain, which all stand in the header text.
std::string set_cookies(const std::string& header_text)
{
    std::string cookies;
    for (const auto& line : split_lines(header_text)) {
        const std::string name = line.substr(0, line.find(": "));
        if (name.size() == 10 && find_no_case(name, "set-cookie") == 0)
            cookies += cookie_of_line(line) + "; ";
    }
    return cookies;
}

// The statuses whose Location leads on; a 304 is an answer, not a redirect.
bool is_followed(long status)
{
    return status >= 300 && status <= 399 && status != 304;
}

// The settings every hop of the request shares.
void configure(CurlSession& session, const TransportCall& call)
{
    const WebRequest& request = call.request;
    session.set_proxy("");
    if (!call.ca_file.empty())
        session.set_ca_file(call.ca_file);
    session.set_accepted_encoding("");
    session.enable_cookie_engine();
    const bool post = call.method == HttpMethod::Post;
    session.set_post(post);
    if (post)
        session.set_post_bytes(request.body_bytes.empty() ? request.body_text : request.body_bytes);
    session.set_headers(split_lines(call.headers));
    session.set_stop_token(request.stop);
}

} // namespace

// Redirects are followed here one hop at a time, so that the caller's cookies, held for the
// request's own host, go only to that host and never from https down to http.
std::string fetch_with_curl(const TransportCall& call, WebResponse& response)
{
    const WebRequest& request = call.request;
    CurlSession session(call.body);
    configure(session, call);
    std::string cookies;
    std::string url = request.url;
    bool posting = call.method == HttpMethod::Post;
    for (int hops = 0;; ++hops) {
        const bool own_host = cookies_may_go_to(request.url, url);
        session.set_url(url);
        session.set_http_version_for(url);
        session.set_cookie(own_host ? request.cookies : std::string());
        // Every hop gets only what is left of the transfer's time.
        session.set_timeouts(std::min(call.connect_timeout, time_left(call.ends)),
                             time_left(call.ends));
        const std::size_t header_start = session.header_text().size();
        response.complete = session.perform();
        // A cookie another host sets would go to the caller's host with the caller's cookies.
        if (own_host)
            cookies += set_cookies(session.header_text().substr(header_start));
        const long status = session.response_code();
        url = session.redirect_target();
        if (!response.complete || request.no_redirect || hops == max_redirects ||
            !is_followed(status) || url.empty())
            break;
        if (status == 303 || (posting && (status == 301 || status == 302))) {
            session.switch_to_get();
            posting = false;
        }
        session.discard_body();
    }
    response.error = session.error();
    response.status = static_cast<int>(session.response_code());
    response.headers = session.header_text();
    response.location = session.redirect_address();
    return cookies;
}
