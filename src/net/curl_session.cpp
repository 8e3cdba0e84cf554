#include "net/curl_session.h"

#include <algorithm>

namespace {

constexpr std::size_t initial_buffer_size = 4096;

std::size_t write_to_buffer(char* data, std::size_t size, std::size_t count, void* buffer)
{
    static_cast<CurlBuffer*>(buffer)->append(data, size * count);
    return size * count;
}

} // namespace

CurlBuffer::CurlBuffer() : storage_(initial_buffer_size) {}

void CurlBuffer::append(const char* data, std::size_t size)
{
    if (used_ + size > storage_.size())
        storage_.resize(2 * (used_ + size));
    std::copy(data, data + size, storage_.begin() + static_cast<std::ptrdiff_t>(used_));
    used_ += size;
}

CurlSession::CurlSession() : handle_(curl_easy_init())
{
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, write_to_buffer);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &body_);
    curl_easy_setopt(handle_, CURLOPT_HEADERFUNCTION, write_to_buffer);
    curl_easy_setopt(handle_, CURLOPT_HEADERDATA, &headers_);
}

CurlSession::~CurlSession()
{
    curl_easy_cleanup(handle_);
    curl_slist_free_all(header_list_);
}

void CurlSession::set_url(const std::string& url)
{
    curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
}

void CurlSession::set_proxy(const std::string& proxy)
{
    curl_easy_setopt(handle_, CURLOPT_PROXY, proxy.c_str());
}

void CurlSession::set_ca_file(const std::string& path)
{
    // CURLOPT_CAINFO replaces the system bundle, so the system's certificate folder stays trusted
    // through CURLOPT_CAPATH.
    curl_easy_setopt(handle_, CURLOPT_CAINFO, path.c_str());
    curl_easy_setopt(handle_, CURLOPT_CAPATH, "/etc/ssl/certs");
}

void CurlSession::set_accepted_encoding(const std::string& encodings)
{
    curl_easy_setopt(handle_, CURLOPT_ACCEPT_ENCODING, encodings.c_str());
}

void CurlSession::enable_cookie_engine()
{
    curl_easy_setopt(handle_, CURLOPT_COOKIEFILE, "");
}

void CurlSession::set_timeouts(long seconds)
{
    curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT, seconds);
    curl_easy_setopt(handle_, CURLOPT_TIMEOUT, seconds);
}

void CurlSession::set_post(bool post)
{
    curl_easy_setopt(handle_, CURLOPT_POST, post ? 1L : 0L);
}

void CurlSession::set_post_bytes(const std::string& bytes)
{
    curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    curl_easy_setopt(handle_, CURLOPT_COPYPOSTFIELDS, bytes.data());
}

void CurlSession::set_http_version_for(const std::string& url)
{
    const bool https = url.rfind("https", 0) == 0;
    curl_easy_setopt(handle_, CURLOPT_HTTP_VERSION,
                     https ? CURL_HTTP_VERSION_2_0 : CURL_HTTP_VERSION_1_1);
}

void CurlSession::set_follow_location(bool follow)
{
    curl_easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
}

void CurlSession::set_headers(const std::vector<std::string>& lines)
{
    curl_slist_free_all(header_list_);
    header_list_ = nullptr;
    for (const auto& line : lines)
        header_list_ = curl_slist_append(header_list_, line.c_str());
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, header_list_);
}

void CurlSession::set_cookie(const std::string& cookies)
{
    curl_easy_setopt(handle_, CURLOPT_COOKIE, cookies.c_str());
}

void CurlSession::perform()
{
    curl_easy_perform(handle_);
}

std::string CurlSession::redirect_address() const
{
    char* address = nullptr;
    curl_easy_getinfo(handle_, CURLINFO_REDIRECT_URL, &address);
    if (address != nullptr && *address != '\0')
        return address;
    const std::string headers = header_text();
    const auto start = headers.find("Location: ");
    if (start == std::string::npos)
        return {};
    const auto value = start + 10;
    return headers.substr(value, headers.find("\r\n", value) - value);
}
