#pragma once

#include "support/test_certificates.h"

#include <httplib.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// What a test server saw of one request; header names are kept as the client sent them.
struct RecordedRequest
{
    std::string method;
    std::string path;
    httplib::Headers headers;
    std::string body;
};

// A cpp-httplib server on 127.0.0.1 and a free port, run on its own thread. Register handlers on
// server() first, then start(); the destructor stops it.
class TestHttpServer
{
public:
    // A plain HTTP server.
    TestHttpServer();
    // An HTTPS server presenting the given server certificate.
    explicit TestHttpServer(const TestCertificates& certificates);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    httplib::Server& server() { return *server_; }
    // Binds, starts serving and waits until the server runs.
    void start();
    // "http://127.0.0.1:<port>" (or https), without a trailing "/".
    std::string base_url() const;

    // The last request the server answered.
    RecordedRequest last_request() const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    RecordedRequest last_request_;
};
