#include "peer_check.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct HostAddress
{
    bool tls = false;
    std::string host;
    std::string port;
};

// The scheme, host and port of an address; nothing for one that is not http or https.
std::optional<HostAddress> host_address_of(const std::string& url)
{
    const std::size_t scheme_end = url.find("://");
    if (scheme_end == std::string::npos)
        return std::nullopt;
    std::string scheme = url.substr(0, scheme_end);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    std::string authority = url.substr(scheme_end + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    HostAddress address;
    address.tls = scheme == "https";
    address.port = address.tls ? "443" : "80";
    std::size_t port_colon = std::string::npos;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos)
            return std::nullopt;
        address.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size() && authority[close + 1] == ':')
            port_colon = close + 1;
    } else {
        port_colon = authority.rfind(':');
        address.host = authority.substr(0, port_colon);
    }
    if (port_colon != std::string::npos && port_colon + 1 < authority.size())
        address.port = authority.substr(port_colon + 1);
    if (address.host.empty())
        return std::nullopt;
    return address;
}

int milliseconds_left(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Waits until the socket is ready for `events`; false when the deadline passes first.
bool wait_for(int socket, short events, Clock::time_point deadline)
{
    pollfd waiting{socket, events, 0};
    int ready = 0;
    do {
        ready = ::poll(&waiting, 1, milliseconds_left(deadline));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

class Socket
{
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// The error of a non-blocking connection attempt once it has ended; ETIMEDOUT at the deadline.
int connect_error(const addrinfo& address, const Socket& socket, Clock::time_point deadline)
{
    if (::connect(socket.fd(), address.ai_addr, address.ai_addrlen) == 0)
        return 0;
    if (errno != EINPROGRESS)
        return errno;
    if (!wait_for(socket.fd(), POLLOUT, deadline))
        return ETIMEDOUT;
    int error = 0;
    socklen_t length = sizeof(error);
    ::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &length);
    return error;
}

// A connected non-blocking socket to one of the host's addresses; when none connects, whether
// any of them refused.
std::unique_ptr<Socket> connect_to(const HostAddress& target, Clock::time_point deadline,
                                   bool& refused)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(target.host.c_str(), target.port.c_str(), &hints, &found) != 0)
        return nullptr;
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
    for (const addrinfo* address = found; address; address = address->ai_next) {
        auto socket = std::make_unique<Socket>(
            ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (socket->fd() < 0)
            continue;
        const int error = connect_error(*address, *socket, deadline);
        if (error == 0)
            return socket;
        refused = refused || error == ECONNREFUSED;
    }
    return nullptr;
}

bool is_ip_literal(const std::string& host)
{
    unsigned char bytes[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, host.c_str(), bytes) == 1 ||
           ::inet_pton(AF_INET6, host.c_str(), bytes) == 1;
}

struct ContextFree
{
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
struct SslFree
{
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

// A TLS session over the socket that verifies the host's certificate and name as aria2 does.
std::unique_ptr<SSL, SslFree> verifying_session(const Socket& socket, const HostAddress& target,
                                                const std::string& ca_file)
{
    std::unique_ptr<SSL_CTX, ContextFree> context(SSL_CTX_new(TLS_client_method()));
    if (!context)
        return nullptr;
    const int trusted =
        ca_file.empty() ? SSL_CTX_set_default_verify_paths(context.get())
                        : SSL_CTX_load_verify_locations(context.get(), ca_file.c_str(), nullptr);
    if (trusted != 1)
        return nullptr;
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    // The session holds its own reference to the context.
    std::unique_ptr<SSL, SslFree> ssl(SSL_new(context.get()));
    if (!ssl || SSL_set_fd(ssl.get(), socket.fd()) != 1)
        return nullptr;
    if (is_ip_literal(target.host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl.get()), target.host.c_str());
    } else {
        SSL_set_tlsext_host_name(ssl.get(), target.host.c_str());
        SSL_set1_host(ssl.get(), target.host.c_str());
    }
    return ssl;
}

PeerCheck handshake(const Socket& socket, const HostAddress& target, const std::string& ca_file,
                    Clock::time_point deadline)
{
    const auto ssl = verifying_session(socket, target, ca_file);
    if (!ssl)
        return PeerCheck::handshake_failed;
    while (true) {
        const int result = SSL_connect(ssl.get());
        if (result == 1)
            return PeerCheck::reachable;
        const int error = SSL_get_error(ssl.get(), result);
        const bool waits = error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
        if (!waits ||
            !wait_for(socket.fd(), error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline))
            break;
    }
    return SSL_get_verify_result(ssl.get()) == X509_V_OK ? PeerCheck::handshake_failed
                                                         : PeerCheck::untrusted_certificate;
}

} // namespace

PeerCheck check_peer(const std::string& url, const std::string& ca_file,
                     std::chrono::milliseconds limit)
{
    const auto target = host_address_of(url);
    if (!target)
        return PeerCheck::unreachable;
    const Clock::time_point deadline = Clock::now() + limit;
    bool refused = false;
    const auto socket = connect_to(*target, deadline, refused);
    if (!socket)
        return refused ? PeerCheck::refused : PeerCheck::unreachable;
    return target->tls ? handshake(*socket, *target, ca_file, deadline) : PeerCheck::reachable;
}
