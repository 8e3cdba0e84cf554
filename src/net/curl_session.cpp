/*
 * Wraps one libcurl easy handle and drives it through its own multi handle, so that a stop can
 * break the wait. The constructor installs the body and header callbacks, the set_ methods
 * configure the next transfer, and perform runs it through run_transfer and turns a failure into
 * error text. The getters then read the status, headers and redirect address from the same handle.
 * Body bytes go to the caller's ResponseBody and header bytes to a BoundedBuffer of one mebibyte;
 * either callback returning 0 aborts the transfer.
 */
#include "net/curl_session.h"

#include "net/http_text.h"
#include "net/transport.h"

namespace {

// Far more header text than any response chain of followed redirects carries.
constexpr std::size_t header_byte_limit = 1024 * 1024;

// A return value other than the byte count makes libcurl abort the transfer.
std::size_t write_headers(char* data, std::size_t size, std::size_t count, void* buffer)
{
    return static_cast<BoundedBuffer*>(buffer)->append(data, size * count) ? size * count : 0;
}

// libcurl's transfer callback, called while the transfer runs: a non-zero return aborts it.
int abort_when_stopped(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::stop_token*>(stop)->stop_requested() ? 1 : 0;
}

// Longest wait for network activity before the transfer's own clock is looked at again.
constexpr int poll_milliseconds = 1000;

} // namespace

std::size_t CurlSession::write_body(char* data, std::size_t size, std::size_t count, void* session)
{
    auto& self = *static_cast<CurlSession*>(session);
    // The announced length is read once per body, at its first bytes, when the headers are
    // complete; discard_body resets the flag so the next hop reads its own length.
    if (!self.announcement_read_) {
        self.announcement_read_ = true;
        curl_off_t announced = -1;
        curl_easy_getinfo(self.handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        // libcurl reports -1 when no length was announced; that and 0 make no room in advance.
        if (announced > 0)
            self.body_.expect(static_cast<std::size_t>(announced));
    }
    return self.body_.append(data, size * count) ? size * count : 0;
}

CurlSession::CurlSession(ResponseBody& body)
    : handle_(curl_easy_init()), multi_(curl_multi_init()), body_(body), headers_(header_byte_limit)
{
    // Keeps libcurl from using signals, which matters when handles run on worker threads.
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, write_body);
    // `this` reaches the static write_body as its last argument.
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, this);
    // An announced length past the limit ends the transfer before any of the body arrives.
    curl_easy_setopt(handle_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(body.limit()));
    curl_easy_setopt(handle_, CURLOPT_HEADERFUNCTION, write_headers);
    curl_easy_setopt(handle_, CURLOPT_HEADERDATA, &headers_);
}

CurlSession::~CurlSession()
{
    curl_easy_cleanup(handle_);
    curl_multi_cleanup(multi_);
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
    // An empty file name turns the cookie engine on without reading cookies from any file.
    curl_easy_setopt(handle_, CURLOPT_COOKIEFILE, "");
}

void CurlSession::set_timeouts(std::chrono::milliseconds connect,
                               std::chrono::milliseconds transfer)
{
    curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect.count()));
    curl_easy_setopt(handle_, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer.count()));
}

void CurlSession::set_post(bool post)
{
    curl_easy_setopt(handle_, CURLOPT_POST, post ? 1L : 0L);
}

void CurlSession::set_post_bytes(const std::string& bytes)
{
    curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    // The size is set first so that exactly that many bytes are copied, zero bytes included; the
    // copy lets `bytes` go away after this call.
    curl_easy_setopt(handle_, CURLOPT_COPYPOSTFIELDS, bytes.data());
}

void CurlSession::set_http_version_for(const std::string& url)
{
    // True when the address starts with "https".
    const bool https = url.rfind("https", 0) == 0;
    curl_easy_setopt(handle_, CURLOPT_HTTP_VERSION,
                     https ? CURL_HTTP_VERSION_2_0 : CURL_HTTP_VERSION_1_1);
}

void CurlSession::set_headers(const std::vector<std::string>& lines)
{
    // The previous list is freed and replaced; the last one is freed by the destructor.
    curl_slist_free_all(header_list_);
    header_list_ = nullptr;
    for (const auto& line : lines)
        header_list_ = curl_slist_append(header_list_, line.c_str());
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, header_list_);
}

void CurlSession::set_cookie(const std::string& cookies)
{
    // nullptr clears a cookie text set for an earlier hop.
    curl_easy_setopt(handle_, CURLOPT_COOKIE, cookies.empty() ? nullptr : cookies.c_str());
}

void CurlSession::switch_to_get()
{
    curl_easy_setopt(handle_, CURLOPT_HTTPGET, 1L);
}

void CurlSession::discard_body()
{
    body_.restart();
    announcement_read_ = false;
}

void CurlSession::set_stop_token(std::stop_token stop)
{
    stop_ = std::move(stop);
    curl_easy_setopt(handle_, CURLOPT_XFERINFOFUNCTION, abort_when_stopped);
    // stop_ is a member, so the pointer libcurl keeps stays valid for the whole transfer.
    curl_easy_setopt(handle_, CURLOPT_XFERINFODATA, &stop_);
    // Without this, libcurl never calls the transfer callback and a stop would go unseen.
    curl_easy_setopt(handle_, CURLOPT_NOPROGRESS, 0L);
}

CURLcode CurlSession::run_transfer()
{
    // The handle joins the multi handle for this one transfer and leaves it afterwards, so it can
    // run again for the next hop.
    curl_multi_add_handle(multi_, handle_);
    // A transfer that ends without libcurl's verdict counts as failed.
    CURLcode result = CURLE_FAILED_INIT;
    {
        // A stop wakes the wait at once, so the transfer callback sees it without delay.
        const std::stop_callback wake(stop_, [multi = multi_] { curl_multi_wakeup(multi); });
        int running = 1;
        while (running != 0) {
            // A multi handle error leaves the result at CURLE_FAILED_INIT.
            if (curl_multi_perform(multi_, &running) != CURLM_OK)
                break;
            if (running != 0)
                curl_multi_poll(multi_, nullptr, 0, poll_milliseconds, nullptr);
        }
        int queued = 0;
        // Only the first message is read; its CURLMSG_DONE carries the easy handle's result.
        if (const CURLMsg* message = curl_multi_info_read(multi_, &queued);
            message != nullptr && message->msg == CURLMSG_DONE)
            result = message->data.result;
    }
    curl_multi_remove_handle(multi_, handle_);
    return result;
}

bool CurlSession::perform()
{
    error_.clear();
    const CURLcode result = run_transfer();
    if (result == CURLE_OK)
        return true;
    // The reasons are tried in order: the body's own refusal, then the size limit, then a stop,
    // then libcurl's error text.
    if (!body_.refusal().empty())
        error_ = body_.refusal();
    else if (result == CURLE_FILESIZE_EXCEEDED)
        error_ = body_.too_long_error();
    else if (stop_.stop_requested())
        error_ = stopped_error;
    else
        error_ = curl_easy_strerror(result);
    return false;
}

long CurlSession::response_code() const
{
    long code = 0;
    // The code stays 0 when no response arrived.
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

std::string CurlSession::redirect_target() const
{
    char* address = nullptr;
    curl_easy_getinfo(handle_, CURLINFO_REDIRECT_URL, &address);
    return address != nullptr ? address : "";
}

std::string CurlSession::redirect_address() const
{
    if (std::string target = redirect_target(); !target.empty())
        return target;
    // An HTTP/2 answer writes its header names in lower case.
    for (const std::string& line : split_lines(header_text())) {
        const auto colon = line.find(':');
        // A colon at 8 means the name is exactly "location" in any letter case; "Location: /next"
        // gives "/next".
        if (colon == 8 && find_no_case(line, "location") == 0)
            return trimmed(line.substr(colon + 1));
    }
    return {};
}
