#pragma once

#include <curl/curl.h>
#include <string>
#include <vector>

// A byte buffer that libcurl writes into. It starts at 4096 bytes; when a write does not fit it
// grows to twice the bytes held plus the bytes arriving, and the new room is zero-filled, so the
// held bytes can always be read as text.
class CurlBuffer
{
public:
    CurlBuffer();
    void append(const char* data, std::size_t size);
    std::string text() const { return std::string(storage_.data(), used_); }
    std::size_t capacity() const { return storage_.size(); }

private:
    std::vector<char> storage_;
    std::size_t used_ = 0;
};

// One libcurl easy handle with its response body and header buffers and its request header list,
// made for one request and released after it. It speaks only HTTP and HTTPS, redirects included.
class CurlSession
{
public:
    CurlSession();
    ~CurlSession();
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;

    void set_url(const std::string& url);
    // An empty text means no proxy at all, whatever the environment says.
    void set_proxy(const std::string& proxy);
    // Trusts the CA certificates of this PEM file besides the system's.
    void set_ca_file(const std::string& path);
    // An empty text accepts every content encoding libcurl can decode.
    void set_accepted_encoding(const std::string& encodings);
    void enable_cookie_engine();
    void set_timeouts(long seconds);
    void set_post(bool post);
    void set_post_bytes(const std::string& bytes);
    // HTTP/2 for "https" addresses, HTTP/1.1 otherwise.
    void set_http_version_for(const std::string& url);
    void set_follow_location(bool follow);
    void set_headers(const std::vector<std::string>& lines);
    void set_cookie(const std::string& cookies);

    // Runs the request; a failure leaves whatever arrived in the buffers.
    void perform();

    std::string body() const { return body_.text(); }
    std::string header_text() const { return headers_.text(); }
    // Where the last response redirects to: libcurl's redirect address, else the text after the
    // first "Location: " of the header text.
    std::string redirect_address() const;

private:
    CURL* handle_;
    curl_slist* header_list_ = nullptr;
    CurlBuffer body_;
    CurlBuffer headers_;
};
