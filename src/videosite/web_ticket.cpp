/*
 * Builds the signed query of the site's web-ticket request and reads the ticket out of the site's
 * answer.
 */
#include "videosite/web_ticket.h"

#include "data/hmac_sha256.h"
#include "data/json_doc.h"
#include "data/wbi_signature.h"

#include <algorithm>
#include <string_view>

namespace {

// The value of the cookie `name` in a cookie text "a=1; b=2"; empty when it is not there.
std::string cookie_value(std::string_view cookies, std::string_view name)
{
    while (!cookies.empty()) {
        const std::size_t end = cookies.find(';');
        std::string_view part = cookies.substr(0, end);
        // Strips leading spaces so "b" is found in "a=1; b=2". For a part of only spaces, npos is
        // clamped to the part's size, which leaves the part empty.
        part.remove_prefix(std::min(part.find_first_not_of(' '), part.size()));
        const std::size_t equals = part.find('=');
        if (equals != std::string_view::npos && part.substr(0, equals) == name)
            return std::string(part.substr(equals + 1));
        // With no ';' left, the whole rest is dropped, which ends the loop after the last cookie.
        cookies.remove_prefix(end == std::string_view::npos ? cookies.size() : end + 1);
    }
    return {};
}

} // namespace

std::string web_ticket_query(std::time_t now, const std::string& account_cookies)
{
    // One seconds text serves both the signed message "ts…" and context[ts], so the two always
    // agree.
    const std::string seconds = std::to_string(static_cast<long long>(now));
    // Signed out, cookie_value finds no "bili_jct", so csrf is sent empty.
    return "key_id=ec02&hexsign=" + hmac_sha256_hex(web_ticket_key, "ts" + seconds) + "&" +
           wbi_encoded("context[ts]") + "=" + seconds +
           "&csrf=" + wbi_encoded(cookie_value(account_cookies, "bili_jct"));
}

std::string web_ticket_of(const std::string& answer)
{
    JsonDoc doc;
    // A body that is not JSON, or whose code is not 0, yields an empty ticket.
    if (!doc.parse(answer) || doc.get_int("code") != 0)
        return {};
    return doc.get_text("data.ticket");
}
