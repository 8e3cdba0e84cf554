#pragma once

#include "net/bounded_buffer.h"
#include "net/response_body.h"

#include <chrono>
#include <cstddef>
#include <curl/curl.h>
#include <stop_token>
#include <string>
#include <vector>

// One libcurl easy handle with its header buffer and its request header list, writing the
// response body into the caller's ResponseBody, made for one request and released after it. It
// speaks only HTTP and HTTPS. It follows no redirect itself: its caller runs each hop of a chain as
// a transfer of its own on the same handle, which keeps the connections and the cookie engine's
// cookies between hops.
class CurlSession
{
public:
    // A body longer than the body's limit (announced or arriving), or one the body refuses,
    // aborts the transfer.
    explicit CurlSession(ResponseBody& body);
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
    // The longest wait for a connection, and for the whole transfer.
    void set_timeouts(std::chrono::milliseconds connect, std::chrono::milliseconds transfer);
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

    // Runs the request; true when libcurl completed the transfer. Otherwise error() tells why.
    bool perform();

    const std::string& error() const { return error_; }
    // The HTTP status of the last response, 0 when none arrived.
    long response_code() const;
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
    ResponseBody& body_;
    // Whether the length the response announced was looked at, at its first body bytes.
    bool announcement_read_ = false;
    BoundedBuffer headers_;
    std::string error_;
    std::stop_token stop_;
};
