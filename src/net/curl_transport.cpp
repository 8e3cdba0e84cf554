#include "net/curl_session.h"
#include "net/http_text.h"
#include "net/transport.h"

namespace {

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

} // namespace

std::string fetch_with_curl(const TransportCall& call, WebResponse& response)
{
    const WebRequest& request = call.request;
    CurlSession session(request.max_bytes);
    session.set_url(request.url);
    session.set_proxy("");
    if (!call.ca_file.empty())
        session.set_ca_file(call.ca_file);
    session.set_accepted_encoding("");
    session.enable_cookie_engine();
    session.set_timeouts(call.connect_timeout, time_left(call.ends));
    const bool post = call.method == HttpMethod::Post;
    session.set_post(post);
    if (post)
        session.set_post_bytes(request.body_bytes.empty() ? request.body_text : request.body_bytes);
    session.set_http_version_for(request.url);
    session.set_follow_location(!request.no_redirect);
    session.set_headers(split_lines(call.headers));
    session.set_cookie(request.cookies);
    session.set_stop_token(request.stop);
    response.complete = session.perform();
    response.error = session.error();
    response.status = static_cast<int>(session.response_code());
    response.body = session.take_body();
    response.headers = session.header_text();
    response.location = session.redirect_address();
    return set_cookies(response.headers);
}
