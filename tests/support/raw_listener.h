#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A raw TCP listener on 127.0.0.1 that misbehaves in one way with every connection.
class RawListener
{
public:
    enum class Behaviour {
        // The port is closed again at once: connections are refused.
        Closed,
        // Accepts and closes without a word.
        Drop,
        // Reads the request and answers with bytes that are no HTTP.
        Garbage,
        // Leaves connections waiting in the backlog, answering nothing.
        Silent,
        // Answers with the start of a body, then keeps the connection open without a word more.
        Partial,
        // Reads the request and keeps the connection open without answering: a site that
        // accepts and never answers.
        Mute,
    };

    explicit RawListener(Behaviour behaviour);
    ~RawListener();
    RawListener(const RawListener&) = delete;
    RawListener& operator=(const RawListener&) = delete;

    // "http://127.0.0.1:<port>/".
    std::string url() const;
    // How many requests have been read so far.
    int requests_read() const { return requests_read_; }
    // Closes every connection held open so far, so whoever waits on one sees it end.
    void hang_up();

private:
    void serve(Behaviour behaviour);

    int socket_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_read_{0};
    std::mutex held_lock_;
    std::vector<int> held_;
    std::thread thread_;
};
