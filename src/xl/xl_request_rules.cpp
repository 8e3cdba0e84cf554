/*
 * Checks download requests: an address must use an http or https scheme and name a host, and a
 * file name must not leave its folder.
 */
#include "xl/xl_request_rules.h"

#include <algorithm>
#include <cctype>

namespace xl {
namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char wanted, char seen) {
               // Only the text side is lowered, so each prefix passed in must be lower case.
               return std::tolower(static_cast<unsigned char>(seen)) == wanted;
           });
}

} // namespace

bool is_web_address(std::string_view url)
{
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (starts_with_ignoring_case(url, scheme)) {
            const std::string_view rest = url.substr(scheme.size());
            return !rest.empty() && rest.front() != '/';
        }
    }
    return false;
}

bool is_plain_file_name(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

} // namespace xl
