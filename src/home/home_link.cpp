/*
 * Turns a home entry's address into one the page may open. An address with a scheme is kept as it
 * is, and one without is resolved by the service. Only a result with an http or https scheme and
 * something after "://" survives.
 */
#include "home/home_link.h"

#include "services/content_service.h"

#include <cctype>

namespace {

// Whether the address begins with a scheme and its ":" (a letter, then letters, digits, "+",
// "-" or "."), as an absolute address does.
bool has_scheme(const std::string& address)
{
    // For example, "a1+b:x" has a scheme. "/img:x" does not, because it starts with a non-letter,
    // and "img/a:b" does not, because '/' comes before the colon.
    const auto colon = address.find(':');
    if (colon == std::string::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(address[0])))
        return false;
    for (std::string::size_type i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

bool is_web_address(const std::string& address)
{
    // Without "://" the whole address is taken as the scheme. It then fails the length test even
    // when it is just "http".
    std::string scheme = address.substr(0, address.find("://"));
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool web = scheme == "http" || scheme == "https";
    return web && address.size() > scheme.size() + 3;
}

} // namespace

std::string home_link(const ContentService& service, const std::string& address)
{
    if (address.empty())
        return {};
    const std::string resolved = has_scheme(address) ? address : service.resolve(address);
    return is_web_address(resolved) ? resolved : std::string();
}
