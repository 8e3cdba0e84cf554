#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// A TCP server on 127.0.0.1 that breaks every TLS handshake: it reads the client's first bytes
// (the ClientHello) and resets the connection, so the client's next write meets a dead socket.
class HandshakeBreaker
{
public:
    HandshakeBreaker()
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length);
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(socket_, 16);
        thread_ = std::thread([this] { serve(); });
    }
    ~HandshakeBreaker()
    {
        stop_ = true;
        thread_.join();
        ::close(socket_);
    }
    HandshakeBreaker(const HandshakeBreaker&) = delete;
    HandshakeBreaker& operator=(const HandshakeBreaker&) = delete;

    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/file.bin"; }
    // Handshakes that reached the server and were reset.
    int handshakes_broken() const { return broken_; }

private:
    void serve()
    {
        while (!stop_) {
            pollfd waiting{socket_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0)
                continue;
            const int connection = ::accept(socket_, nullptr, nullptr);
            if (connection < 0)
                continue;
            char hello[4096];
            pollfd reading{connection, POLLIN, 0};
            if (::poll(&reading, 1, 5000) > 0 && ::recv(connection, hello, sizeof(hello), 0) > 0)
                ++broken_;
            // A zero linger time makes close() send a reset instead of an orderly end.
            const linger reset{1, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
            ::close(connection);
        }
    }

    int socket_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> broken_{0};
    std::thread thread_;
};
