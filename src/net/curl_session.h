#pragma once

#include <cstddef>
#include <curl/curl.h>
#include <stop_token>
#include <string>
#include <vector>

// The bytes libcurl delivers for one part of a response (body or header text), up to a limit.
// Room for an announced length is made once, so a body is not copied while it grows.
class CurlBuffer
{
public:
    explicit CurlBuffer(std::size_t limit) : limit_(limit) {}
    // Keeps the bytes; false, keeping nothing more, when they would pass the limit.
    bool append(const char* data, std::size_t size);
    // Makes room for the length a response announces (never more than the limit).
    void expect(std::size_t announced);
    bool exceeded() const { return exceeded_; }
    std::size_t limit() const { return limit_; }
    const std::string& text() const { return bytes_; }
    // Hands the bytes over without a copy, leaving the buffer empty.
    std::string take() { return std::move(bytes_); }
    // Forgets the bytes kept so far, and that the limit was passed.
    void clear();

private:
    std::string bytes_;
    std::size_t limit_;
    bool exceeded_ = false;
};

// One libcurl easy handle with its response body and header buffers and its request header list,
// made for one request and released after it. It speaks only HTTP and HTTPS. It follows no
// redirect itself: its caller runs each hop of a chain as a transfer of its own on the same
// handle, which keeps the connections and the cookie engine's cookies between hops.
class CurlSession
{
public:
    // A body longer than `byte_limit` (announced or arriving) aborts the transfer.
    explicit CurlSession(std::size_t byte_limit);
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
    void set_headers(const std::vector<std::string>& lines);
    // Sends this cookie text besides the cookie engine's cookies; an empty text sends none.
    void set_cookie(const std::string& cookies);
    // Makes the next transfer a GET without a body, as a 303 (or a 301/302 after a POST) asks.
    void switch_to_get();
    // Drops the body of the last transfer, which was a redirect and not the answer.
    void discard_body();
    // A stop requested on `stop` aborts the transfer at once, whatever it is waiting for.
    void set_stop_token(std::stop_token stop);

    // Runs the request; true when libcurl completed the transfer. Otherwise error() tells why and
    // whatever arrived is left in the buffers.
    bool perform();

    const std::string& error() const { return error_; }
    // The HTTP status of the last response, 0 when none arrived.
    long response_code() const;
    // Hands the body over without a copy.
    std::string take_body() { return body_.take(); }
    const std::string& header_text() const { return headers_.text(); }
    // The absolute address the last response redirects to; empty when it is no redirect.
    std::string redirect_target() const;
    // Where the last response redirects to: libcurl's redirect address, else the value of the
    // first "Location" line of the header text, its name in any letter case.
    std::string redirect_address() const;

private:
    static std::size_t write_body(char* data, std::size_t size, std::size_t count, void* session);
    // Drives the transfer on a multi handle, whose wait a stop can interrupt; returns its result.
    CURLcode run_transfer();

    CURL* handle_;
    // Kept across the hops of a redirect chain, so that they share its connection cache.
    CURLM* multi_;
    curl_slist* header_list_ = nullptr;
    CurlBuffer body_;
    CurlBuffer headers_;
    std::string error_;
    std::stop_token stop_;
};
