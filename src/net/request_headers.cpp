/*
 * Prepares the header text a request sends. with_default_headers appends a line for each default
 * the caller did not give, and normalise_header_names capitalises each header name after every "-"
 * and drops lines that are not headers. Both work on "\r\n"-separated text and leave values
 * untouched.
 */
#include "net/request_headers.h"

#include "net/http_text.h"

#include <cctype>

namespace {

constexpr const char* default_user_agent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/88.0.4324.150 Safari/537.36 Edg/88.0.705.68";

void add_when_missing(std::string& headers, const std::string& name, const std::string& value)
{
    // The name with its colon is searched for anywhere in the text, ignoring case, so "accept: x"
    // counts as an Accept line.
    if (find_no_case(headers, name + ":") == std::string::npos)
        headers += "\r\n" + name + ": " + value;
}

char upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// "x-requested-with" becomes "X-Requested-With"; a name without "-" only gets its first capital.
std::string capitalised_name(std::string name)
{
    bool at_part_start = true;
    for (char& c : name) {
        if (at_part_start)
            c = upper(c);
        // Only the first character of each part is raised; the other letters keep their case, so
        // "user-AGENT" becomes "User-AGENT".
        at_part_start = c == '-';
    }
    return name;
}

} // namespace

std::string with_default_headers(const std::string& headers, const std::string& url,
                                 HttpMethod method)
{
    std::string result = headers;
    add_when_missing(result, "Accept", "*/*");
    add_when_missing(result, "Referer", url);
    add_when_missing(result, "Accept-Language", "zh-cn");
    add_when_missing(result, "User-Agent", default_user_agent);
    if (method == HttpMethod::Post)
        add_when_missing(result, "Content-Type", "application/x-www-form-urlencoded");
    return result;
}

std::string normalise_header_names(const std::string& headers)
{
    std::string result;
    for (const auto& line : split_lines(headers)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        // The separator goes only between kept lines, so the result has no empty first or last
        // line.
        if (!result.empty())
            result += "\r\n";
        result += capitalised_name(line.substr(0, colon)) + line.substr(colon);
    }
    return result;
}
