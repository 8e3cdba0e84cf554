#include "app/content_service.h"

#include "app/app_paths.h"
#include "data/file_paths.h"
#include "net/endpoints.h"
#include "net/web_fetch.h"

#include <cstdlib>

namespace {

const std::string file_scheme = "file://";

bool has_scheme(const std::string& address)
{
    const auto colon = address.find("://");
    if (colon == std::string::npos || colon == 0)
        return false;
    for (std::string::size_type i = 0; i < colon; ++i) {
        const char c = address[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(i > 0 && (digit || c == '+' || c == '-' || c == '.')))
            return false;
    }
    return true;
}

bool starts_with_no_case(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::string::size_type i = 0; i < prefix.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(prefix[i]))
            return false;
    }
    return true;
}

// Drops one "\n" and then one "\r", so "v2\r\n" becomes "v2".
std::string without_trailing_line_break(std::string text)
{
    if (text.ends_with('\n'))
        text.pop_back();
    if (text.ends_with('\r'))
        text.pop_back();
    return text;
}

// The status code of the last response in the header text (a followed redirect leaves several
// header blocks), or 0 when there is none.
int last_status(const std::string& headers)
{
    int status = 0;
    std::string::size_type line = 0;
    while (line < headers.size()) {
        auto end = headers.find('\n', line);
        if (end == std::string::npos)
            end = headers.size();
        // The last "HTTP/" line wins, so "HTTP/1.1 301" followed by "HTTP/1.1 200" yields 200.
        if (headers.compare(line, 5, "HTTP/") == 0) {
            const auto blank = headers.find(' ', line);
            if (blank != std::string::npos && blank < end)
                status = std::atoi(headers.c_str() + blank + 1);
        }
        line = end + 1;
    }
    return status;
}

std::string fetch_web(const std::string& url)
{
    WebRequest request;
    request.url = url;
    WebResponse response;
    std::string body = web_fetch(request, &response);
    const int status = last_status(response.headers);
    // A status of 0 means no status line was found, and the body is kept.
    if (status != 0 && (status < 200 || status > 299))
        return {};
    return body;
}

} // namespace

ContentService::ContentService() : ContentService(endpoints().content) {}

ContentService::ContentService(std::string base) : base_(std::move(base))
{
    if (!base_.ends_with('/'))
        base_ += '/';
}

std::string ContentService::value(const std::string& name) const
{
    return without_trailing_line_break(fetch("values/" + name + ".txt"));
}

std::string ContentService::call(const std::string& function, const std::string& param) const
{
    // An empty parameter maps to "_", avoiding a path ending in "/.txt".
    const std::string file = param.empty() ? "_" : param;
    return without_trailing_line_break(fetch("functions/" + function + "/" + file + ".txt"));
}

std::string ContentService::update_page() const
{
    return fetch("tarnel/update/up.html");
}

bool ContentService::reachable() const
{
    return !value("version").empty();
}

std::string ContentService::resolve(const std::string& address) const
{
    if (has_scheme(address))
        return address;
    // Leading slashes are stripped, so "/values/x.txt" stays under the base.
    const auto first = address.find_first_not_of('/');
    return base_ + (first == std::string::npos ? std::string() : address.substr(first));
}

std::string ContentService::fetch(const std::string& address) const
{
    const std::string url = resolve(address);
    if (starts_with_no_case(url, "http://") || starts_with_no_case(url, "https://"))
        return fetch_web(url);
    if (!url.starts_with(file_scheme) || !base_.starts_with(file_scheme))
        return {};
    const std::string folder = base_.substr(file_scheme.size());
    const std::string path = url.substr(file_scheme.size());
    if (!path_stays_inside(folder, path))
        return {};
    return read_file(path).value_or(std::string());
}
