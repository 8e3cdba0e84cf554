#pragma once

#include "support/test_http_server.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// How a stream of the test server misbehaves.
enum class Fault {
    None,
    // The first response stops halfway through what it was asked for (the connection closes).
    FirstCutHalfway,
    // No response goes past the middle of the file: it can never be completed.
    EveryCutHalfway,
    // Bytes past the first quarter wait until open_gate(), so the download stays running.
    HeldAfterAQuarter,
    // Sent slowly, a kilobyte every tenth of a second, so the download spans several seconds.
    Throttled,
};

// A server on 127.0.0.1 for the download list's tests: serves byte strings at paths, answers
// Range requests (through cpp-httplib's content provider) and breaks its answers on request.
class StreamServer
{
public:
    StreamServer()
    {
        // One request per connection, so the server stops at once instead of waiting for idle
        // kept-alive connections.
        server_.server().set_keep_alive_max_count(1);
        server_.server().Get(R"(/.*)",
                             [this](const httplib::Request& request, httplib::Response& response) {
                                 answer(request, response);
                             });
        server_.start();
    }

    // Lets held responses end, so that the server can stop.
    ~StreamServer() { open_gate(); }

    // Serves `bytes` at `path` ("/name"); returns its address.
    std::string serve(const std::string& path, std::string bytes, Fault fault = Fault::None)
    {
        const std::lock_guard lock(mutex_);
        streams_[path] = std::make_shared<Stream>(std::move(bytes), fault);
        return server_.base_url() + path;
    }

    // The address of a path nothing is served at (answered 404).
    std::string missing(const std::string& path) const { return server_.base_url() + path; }

    void open_gate() { gate_open_ = true; }

    // From now on every request is answered 403, as a stream host does once its signed addresses
    // have expired.
    void refuse_all() { refusing_ = true; }

    // "http://127.0.0.1:<port>", without a trailing "/".
    std::string base_url() const { return server_.base_url(); }

    // The Range header of every request for `path` ("" when the whole file was asked for).
    std::vector<std::string> ranges(const std::string& path) const
    {
        const std::lock_guard lock(mutex_);
        const auto found = streams_.find(path);
        return found == streams_.end() ? std::vector<std::string>{} : found->second->ranges;
    }

private:
    struct Stream
    {
        Stream(std::string content, Fault how) : bytes(std::move(content)), fault(how) {}

        const std::string bytes;
        const Fault fault;
        std::vector<std::string> ranges; // guarded by the server's mutex
    };

    void answer(const httplib::Request& request, httplib::Response& response)
    {
        std::shared_ptr<Stream> stream;
        bool first = false;
        {
            const std::lock_guard lock(mutex_);
            if (refusing_) {
                response.status = 403;
                return;
            }
            const auto found = streams_.find(request.path);
            if (found == streams_.end()) {
                response.status = 404;
                return;
            }
            stream = found->second;
            first = stream->ranges.empty();
            stream->ranges.push_back(request.get_header_value("Range"));
        }
        const std::size_t size = stream->bytes.size();
        std::size_t cut = no_limit;
        if (stream->fault == Fault::EveryCutHalfway)
            cut = size / 2;
        // The provider's first call sees the whole range asked for.
        auto end = std::make_shared<std::size_t>(0);
        const bool halve = first && stream->fault == Fault::FirstCutHalfway;
        response.set_content_provider(
            size, "application/octet-stream",
            [this, stream, end, cut, halve](std::size_t offset, std::size_t length,
                                            httplib::DataSink& sink) {
                if (*end == 0)
                    *end = std::min(cut, halve ? offset + length / 2 : offset + length);
                return provide(*stream, offset, *end, sink);
            });
    }

    // Sends the next chunk (cpp-httplib calls again with the following offset); false closes
    // the connection.
    bool provide(const Stream& stream, std::size_t offset, std::size_t end, httplib::DataSink& sink)
    {
        if (offset >= end)
            return false;
        const std::size_t held_from =
            stream.fault == Fault::HeldAfterAQuarter ? stream.bytes.size() / 4 : no_limit;
        while (offset >= held_from && !gate_open_)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const bool throttled = stream.fault == Fault::Throttled;
        std::size_t stop = std::min(end, offset + (throttled ? throttled_chunk : chunk_size));
        if (!gate_open_)
            stop = std::min(stop, std::max(held_from, offset + 1));
        // The server paces its own sending; nothing in a test waits on this.
        if (throttled)
            std::this_thread::sleep_for(throttle_pause);
        return sink.write(stream.bytes.data() + offset, stop - offset);
    }

    static constexpr std::size_t chunk_size = 16 * 1024;
    static constexpr std::size_t throttled_chunk = 1024;
    static constexpr std::chrono::milliseconds throttle_pause{100};
    static constexpr std::size_t no_limit = std::numeric_limits<std::size_t>::max();

    std::atomic<bool> gate_open_{false};
    std::atomic<bool> refusing_{false};
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Stream>> streams_;
    TestHttpServer server_;
};
