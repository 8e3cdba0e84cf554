/*
 * Opens a loopback TCP socket on a port the kernel picks and, for the behaviours that accept, runs
 * serve on its own thread until destruction. Connections kept open go into held_, which hang_up
 * and the destructor close under held_lock_.
 */
#include "support/raw_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawListener::RawListener(Behaviour behaviour)
{
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    // Binding to port 0 from the zeroed address lets the kernel choose, and getsockname reads the
    // chosen port back.
    port_ = ntohs(address.sin_port);
    // Closed keeps the port number, but nothing listens on it, so connecting there is refused.
    if (behaviour == Behaviour::Closed) {
        ::close(socket_);
        socket_ = -1;
        return;
    }
    ::listen(socket_, 8);
    // Silent starts no thread: nothing accepts, so connections wait in the backlog of 8.
    if (behaviour != Behaviour::Silent)
        thread_ = std::thread([this, behaviour] { serve(behaviour); });
}

RawListener::~RawListener()
{
    // The serve loop sees stop_ within its 20 ms poll timeout; joining it before hang_up means no
    // connection is added after held_ is cleared.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    hang_up();
    if (socket_ >= 0)
        ::close(socket_);
}

void RawListener::hang_up()
{
    const std::lock_guard guard(held_lock_);
    for (const int connection : held_)
        ::close(connection);
    held_.clear();
}

std::string RawListener::url() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void RawListener::serve(Behaviour behaviour)
{
    while (!stop_) {
        pollfd waiting{socket_, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        const int connection = ::accept(socket_, nullptr, nullptr);
        if (connection < 0)
            continue;
        if (behaviour == Behaviour::Drop) {
            ::close(connection);
            continue;
        }
        char request[4096];
        if (::recv(connection, request, sizeof(request), 0) > 0)
            ++requests_read_;
        if (behaviour == Behaviour::Mute) {
            const std::lock_guard guard(held_lock_);
            held_.push_back(connection);
            continue;
        }
        // Partial promises 100 bytes of body but sends only the 7 of "partial", so the client
        // keeps waiting for 93 more.
        const std::string answer = behaviour == Behaviour::Garbage
                                       ? "\x01\x02 not http at all\r\n\r\nbody"
                                       : "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npartial";
        [[maybe_unused]] const auto sent =
            ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
        if (behaviour == Behaviour::Garbage) {
            ::close(connection);
            continue;
        }
        const std::lock_guard guard(held_lock_);
        held_.push_back(connection);
    }
}
