#include "services/content_service.h"

#include "data/file_paths.h"
#include "net/body_file.h"
#include "net/web_fetch.h"
#include "services/app_paths.h"

#include <filesystem>
#include <fstream>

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

// Removes at most one "\n" and then one "\r": "1.2\r\n" becomes "1.2", while "a\n\n" keeps one
// "\n".
std::string without_trailing_line_break(std::string text)
{
    if (text.ends_with('\n'))
        text.pop_back();
    if (text.ends_with('\r'))
        text.pop_back();
    return text;
}

std::optional<std::string> fetch_web(const std::string& url, std::size_t max_bytes)
{
    WebRequest request{url};
    request.max_bytes = max_bytes;
    WebResponse response = web_fetch(request);
    // Only an ok() response yields its body; otherwise nothing, never part of it.
    if (!response.ok())
        return std::nullopt;
    return std::move(response.body);
}

bool is_web(const std::string& url)
{
    return starts_with_no_case(url, "http://") || starts_with_no_case(url, "https://");
}

// Copies a file of at most `max_bytes` in parts into a file that replaces `target` once whole.
bool copy_within(const std::string& source, const std::string& target, std::size_t max_bytes)
{
    std::error_code error;
    // The error_code form makes a missing source or a directory fail here without throwing.
    if (!std::filesystem::is_regular_file(source, error))
        return false;
    std::ifstream in(source, std::ios::binary);
    BodyFile file(target);
    char part[64 * 1024];
    std::size_t copied = 0;
    // The loop runs once more for the last short read: read() fails at end of file but gcount()
    // still holds its bytes, so a 100 KiB file copies as 64 KiB then 36 KiB.
    while (in.read(part, sizeof part) || in.gcount() > 0) {
        const auto count = static_cast<std::size_t>(in.gcount());
        copied += count;
        // Returning here skips keep(), so a source over max_bytes or a failed write leaves the
        // target unreplaced.
        if (copied > max_bytes || !file.write(part, count))
            return false;
    }
    return !in.bad() && file.keep();
}

} // namespace

ContentService::ContentService(std::string base) : base_(std::move(base))
{
    if (!base_.ends_with('/'))
        base_ += '/';
}

std::string ContentService::value(const std::string& name) const
{
    return without_trailing_line_break(fetch("values/" + name + ".txt").value_or(""));
}

std::string ContentService::call(const std::string& function, const std::string& param) const
{
    const std::string file = param.empty() ? "_" : param;
    return without_trailing_line_break(
        fetch("functions/" + function + "/" + file + ".txt").value_or(""));
}

std::optional<std::string> ContentService::update_page() const
{
    return fetch("tarnel/update/up.html");
}

bool ContentService::reachable() const
{
    // A failed read and an empty version file both count as unreachable.
    return !value("version").empty();
}

std::string ContentService::resolve(const std::string& address) const
{
    if (has_scheme(address))
        return address;
    // Leading slashes are dropped so "/values/a.txt" stays under the base; an address of only
    // slashes resolves to the base itself.
    const auto first = address.find_first_not_of('/');
    return base_ + (first == std::string::npos ? std::string() : address.substr(first));
}

std::optional<std::string> ContentService::fetch(const std::string& address,
                                                 std::size_t max_bytes) const
{
    const std::string url = resolve(address);
    if (is_web(url))
        return fetch_web(url, max_bytes);
    const auto path = local_path(url);
    return path ? read_file(*path) : std::nullopt;
}

bool ContentService::fetch_to_file(const std::string& address, const std::string& path,
                                   std::size_t max_bytes) const
{
    const std::string url = resolve(address);
    if (is_web(url)) {
        WebRequest request{url};
        request.max_bytes = max_bytes;
        request.destination_file = path;
        return web_fetch(request).ok();
    }
    const auto source = local_path(url);
    return source && copy_within(*source, path, max_bytes);
}

std::optional<std::string> ContentService::local_path(const std::string& url) const
{
    if (!url.starts_with(file_scheme) || !base_.starts_with(file_scheme))
        return std::nullopt;
    const std::string folder = base_.substr(file_scheme.size());
    const std::string path = url.substr(file_scheme.size());
    if (!path_stays_inside(folder, path))
        return std::nullopt;
    return path;
}
