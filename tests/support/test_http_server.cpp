/*
 * Wraps a cpp-httplib server, plain or TLS. start binds it to a free loopback port and runs it on
 * its own thread, and each routed request is recorded in last_request_ under mutex_.
 */
#include "support/test_http_server.h"

#include <chrono>
#include <stdexcept>

TestHttpServer::TestHttpServer() : server_(std::make_unique<httplib::Server>()), scheme_("http") {}

TestHttpServer::TestHttpServer(const TestCertificates& certificates)
    : server_(std::make_unique<httplib::SSLServer>(certificates.certificate_file.c_str(),
                                                   certificates.key_file.c_str())),
      scheme_("https")
{}

TestHttpServer::~TestHttpServer()
{
    // A thread exists only after start, so an unstarted server has nothing to stop.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

void TestHttpServer::start()
{
    // An HTTPS server whose certificate or key file could not be loaded is not valid.
    if (!server_->is_valid())
        throw std::runtime_error("the test server could not be set up");
    // Runs before the response is written, so a client that got its answer finds it recorded.
    server_->set_post_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        const std::lock_guard lock(mutex_);
        last_request_ = {request.method, request.path, request.headers, request.body};
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ < 0)
        throw std::runtime_error("the test server could not bind to 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Returning only once the server runs keeps a test's first request from racing the listening
    // thread, up to a limit of 10 s.
    while (!server_->is_running()) {
        if (std::chrono::steady_clock::now() > give_up)
            throw std::runtime_error("the test server did not start");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string TestHttpServer::base_url() const
{
    return scheme_ + "://127.0.0.1:" + std::to_string(port_);
}

RecordedRequest TestHttpServer::last_request() const
{
    const std::lock_guard lock(mutex_);
    // A copy is returned, so the server's thread can record the next request meanwhile; before any
    // request, every field is empty.
    return last_request_;
}
