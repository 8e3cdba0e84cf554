#pragma once

#include <ctime>
#include <string>

// The site's web ticket: a token its web pages ask for once every three days and send with their
// API requests as the cookie "bili_ticket"; the risk control trusts requests that carry one more.

inline constexpr const char* web_ticket_path = "/bapis/bilibili.api.ticket.v1.Ticket/GenWebTicket";

// How long a ticket serves, in seconds (three days, as the site hands them out).
inline constexpr std::time_t web_ticket_lifetime = 259200;

// The key the site's web player signs its ticket request with. It is no secret of ours: the site
// ships it to every browser in the player's script, and the site checks the signature with it,
// so the request must be signed with exactly this key.
inline constexpr const char* web_ticket_key = "XgwSnGZ1p";

// The query of the ticket request made at `now`: key_id "ec02", hexsign (the HMAC-SHA256 under
// the player's key of "ts" followed by the Unix seconds), context[ts] (those seconds) and csrf
// (the "bili_jct" cookie of `account_cookies`, empty when signed out).
std::string web_ticket_query(std::time_t now, const std::string& account_cookies);

// The ticket an answer of the site hands out; empty when it is not such an answer.
std::string web_ticket_of(const std::string& answer);
