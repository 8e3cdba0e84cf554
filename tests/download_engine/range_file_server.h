#pragma once

#include "support/test_http_server.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

// One request for the file as the server saw it.
struct FileRequest
{
    std::string referer;
    std::string cookie;
    std::string user_agent;
    // The Range header, empty when the whole file was asked for.
    std::string range;
};

// A test server for one file of random bytes at "/file.bin" that answers Range requests (through
// cpp-httplib's content provider) and "/missing" with 404. A gate holds back every byte at or
// past a file offset until it is opened, and a cut ends responses early, so tests can observe a
// running download and break its connections.
class RangeFileServer
{
public:
    explicit RangeFileServer(std::size_t size) : content_(random_bytes(size))
    {
        // One request per connection: the server then stops at once instead of waiting for
        // the client's idle kept-alive connections to time out.
        server_.server().set_keep_alive_max_count(1);
        server_.server().Get(
            "/file.bin", [this](const httplib::Request& request, httplib::Response& response) {
                record(request);
                // The first call of a response's provider sees the whole range it was asked for.
                auto cut = std::make_shared<std::size_t>(0);
                const bool halve = cut_next_.exchange(false);
                response.set_content_provider(
                    content_.size(), "application/octet-stream",
                    [this, cut, halve](std::size_t offset, std::size_t length,
                                       httplib::DataSink& sink) {
                        if (*cut == 0)
                            *cut = halve ? offset + length / 2 : no_limit;
                        return provide(offset, length, std::min<std::size_t>(*cut, cut_), sink);
                    });
            });
        server_.start();
    }

    // Lets held responses finish, so that the server can stop.
    ~RangeFileServer() { open_gate(); }

    std::string url() const { return server_.base_url() + "/file.bin"; }
    std::string missing_url() const { return server_.base_url() + "/missing"; }
    const std::string& content() const { return content_; }

    // Bytes at or past `offset` wait until open_gate().
    void hold_from(std::size_t offset) { gate_ = offset; }
    void open_gate() { gate_ = no_limit; }
    // Every response stops (the connection is closed) before it would send byte `offset`.
    void cut_at(std::size_t offset) { cut_ = offset; }
    // The next response stops after half of what it was asked for.
    void cut_next_response_halfway() { cut_next_ = true; }

    std::vector<FileRequest> requests() const
    {
        const std::lock_guard lock(mutex_);
        return requests_;
    }
    void forget_requests()
    {
        const std::lock_guard lock(mutex_);
        requests_.clear();
    }

private:
    static std::string random_bytes(std::size_t size)
    {
        std::mt19937 generator(20240611);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; i += 4) {
            const std::uint32_t word = generator();
            for (std::size_t k = i; k < std::min(size, i + 4); ++k)
                bytes[k] = static_cast<char>(word >> (8 * (k - i)));
        }
        return bytes;
    }

    void record(const httplib::Request& request)
    {
        const std::lock_guard lock(mutex_);
        requests_.push_back(
            {request.get_header_value("Referer"), request.get_header_value("Cookie"),
             request.get_header_value("User-Agent"), request.get_header_value("Range")});
    }

    // Sends the next chunk of a response (cpp-httplib calls again with the following offset until
    // the range is sent); false closes the connection.
    bool provide(std::size_t offset, std::size_t length, std::size_t cut, httplib::DataSink& sink)
    {
        if (offset >= cut)
            return false;
        while (offset >= gate_)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const std::size_t end = std::min({offset + length, offset + chunk_size, cut, gate_.load()});
        return sink.write(content_.data() + offset, end - offset);
    }

    static constexpr std::size_t chunk_size = 64 * 1024;
    static constexpr std::size_t no_limit = std::numeric_limits<std::size_t>::max();

    const std::string content_;
    std::atomic<std::size_t> gate_{no_limit};
    std::atomic<std::size_t> cut_{no_limit};
    std::atomic<bool> cut_next_{false};
    mutable std::mutex mutex_;
    std::vector<FileRequest> requests_;
    TestHttpServer server_;
};
