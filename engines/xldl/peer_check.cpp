/*
 * Parses the address into host, port and request target, connects a non-blocking socket, and for
 * https runs an OpenSSL handshake with peer verification; each step's failure maps to its own
 * PeerCheck. When an expected length is given, a Connection wraps the socket or TLS session to
 * send one ranged GET and read the answer's head, whose Content-Range or Content-Length is
 * compared with that length. Every wait goes through poll with the time left until one deadline
 * set at the start, so all steps after the name lookup share the limit.
 */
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

// Host has its IPv6 brackets removed and any user information dropped.
struct HostAddress
{
    bool tls = false;
    std::string host;
    // The text after the port colon, or 80 or 443 by scheme; getaddrinfo takes it as the service.
    std::string port;
    // Path and query, "/" when the address has none.
    std::string target;
    // Host and port as the address writes them, for the Host header.
    std::string authority;
};

// The scheme, host and port of an address; nothing for one that is not http or https.
std::optional<HostAddress> host_address_of(const std::string& url)
{
    // An address without "://" (such as "example.com/file") is rejected.
    const std::size_t scheme_end = url.find("://");
    if (scheme_end == std::string::npos)
        return std::nullopt;
    std::string scheme = url.substr(0, scheme_end);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    std::string authority = url.substr(scheme_end + 3);
    HostAddress address;
    // The first '/', '?' or '#' ends the authority, and a fragment is never sent: "h:8080/a?b#c"
    // gives target "/a?b"; with no '#', find's npos makes substr take the rest.
    const std::size_t path_start = authority.find_first_of("/?#");
    if (path_start != std::string::npos && authority[path_start] != '#')
        address.target = authority.substr(path_start, authority.find('#') - path_start);
    // A target starting with '?' gets a leading slash ("h?x" asks for "/?x"), and an address with
    // no path asks for "/".
    if (address.target.empty() || address.target.front() != '/')
        address.target.insert(0, "/");
    // substr with npos keeps the whole authority when there is no path.
    authority = authority.substr(0, path_start);
    // The last '@' ends any user information, so "u:p@h:81" leaves "h:81", also for the Host
    // header.
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    address.authority = authority;
    address.tls = scheme == "https";
    address.port = address.tls ? "443" : "80";
    std::size_t port_colon = std::string::npos;
    // An IPv6 literal's colons are not port separators, so the port is looked for only right after
    // ']': "[::1]:8443" gives host "::1" and port "8443".
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos)
            return std::nullopt;
        address.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size() && authority[close + 1] == ':')
            port_colon = close + 1;
    } else {
        // Otherwise the last colon ends the host; with none, substr(0, npos) keeps it all.
        port_colon = authority.rfind(':');
        address.host = authority.substr(0, port_colon);
    }
    // A trailing colon with nothing after it keeps the default port.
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
    // Clamped at 0 so a passed deadline makes poll return at once; a negative timeout would make
    // it wait forever.
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Waits until the socket is ready for `events`; false when the deadline passes first.
bool wait_for(int socket, short events, Clock::time_point deadline)
{
    pollfd waiting{socket, events, 0};
    int ready = 0;
    // An interrupted poll is retried with the time now left, not the original timeout.
    do {
        ready = ::poll(&waiting, 1, milliseconds_left(deadline));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// Owns a descriptor and closes it on destruction; a negative one from a failed socket() is never
// closed.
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
    // On a non-blocking socket connect usually returns EINPROGRESS, and completion shows as
    // writability.
    if (::connect(socket.fd(), address.ai_addr, address.ai_addrlen) == 0)
        return 0;
    if (errno != EINPROGRESS)
        return errno;
    if (!wait_for(socket.fd(), POLLOUT, deadline))
        return ETIMEDOUT;
    // Writability alone does not mean success: SO_ERROR holds the attempt's result, such as
    // ECONNREFUSED.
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
    // AF_UNSPEC returns IPv4 and IPv6 addresses, tried in getaddrinfo's order.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // A failed lookup returns null with refused left false, so check_peer reports unreachable.
    if (::getaddrinfo(target.host.c_str(), target.port.c_str(), &hints, &found) != 0)
        return nullptr;
    // Frees the list on every return, also when a connected socket is returned.
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
    for (const addrinfo* address = found; address; address = address->ai_next) {
        // SOCK_NONBLOCK makes connect and every later read and write wait through poll;
        // SOCK_CLOEXEC keeps the descriptor from child processes.
        auto socket = std::make_unique<Socket>(
            ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (socket->fd() < 0)
            continue;
        // All addresses share one deadline, so a slow first address can use up the time of the
        // rest.
        const int error = connect_error(*address, *socket, deadline);
        if (error == 0)
            return socket;
        // One refusal is enough for refused, even when other addresses timed out.
        refused = refused || error == ECONNREFUSED;
    }
    return nullptr;
}

bool is_ip_literal(const std::string& host)
{
    // Sized for the larger IPv6 address; only inet_pton's result is used.
    unsigned char bytes[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, host.c_str(), bytes) == 1 ||
           ::inet_pton(AF_INET6, host.c_str(), bytes) == 1;
}

// Deleters for unique_ptr, so every early return frees the OpenSSL objects.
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
    // Trust anchors come from the given PEM file or the system's default paths; failing to load
    // them ends the check as a failed handshake.
    const int trusted =
        ca_file.empty() ? SSL_CTX_set_default_verify_paths(context.get())
                        : SSL_CTX_load_verify_locations(context.get(), ca_file.c_str(), nullptr);
    if (trusted != 1)
        return nullptr;
    // With SSL_VERIFY_PEER and no callback SSL_connect fails on any verification error; handshake
    // then tells the cause from the verify result.
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    // The session holds its own reference to the context.
    std::unique_ptr<SSL, SslFree> ssl(SSL_new(context.get()));
    // The Socket keeps the descriptor; the session only reads and writes it.
    if (!ssl || SSL_set_fd(ssl.get(), socket.fd()) != 1)
        return nullptr;
    // An IP address is matched against the certificate's IP entries and sent without SNI, which
    // carries host names only.
    if (is_ip_literal(target.host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl.get()), target.host.c_str());
    } else {
        SSL_set_tlsext_host_name(ssl.get(), target.host.c_str());
        // SNI above picks the server's certificate; this makes verification check the
        // certificate's names against the host.
        SSL_set1_host(ssl.get(), target.host.c_str());
    }
    return ssl;
}

PeerCheck handshake(const Socket& socket, const HostAddress& target, const std::string& ca_file,
                    Clock::time_point deadline, std::unique_ptr<SSL, SslFree>& session)
{
    auto ssl = verifying_session(socket, target, ca_file);
    if (!ssl)
        return PeerCheck::handshake_failed;
    // A non-blocking SSL_connect reports WANT_READ or WANT_WRITE until the handshake advances;
    // each such result waits for that readiness and tries again.
    while (true) {
        const int result = SSL_connect(ssl.get());
        if (result == 1) {
            session = std::move(ssl);
            return PeerCheck::reachable;
        }
        const int error = SSL_get_error(ssl.get(), result);
        const bool waits = error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
        if (!waits ||
            !wait_for(socket.fd(), error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline))
            break;
    }
    // After a failure the verify result separates a rejected certificate from any other cause,
    // including a handshake that ended before a certificate was checked.
    return SSL_get_verify_result(ssl.get()) == X509_V_OK ? PeerCheck::handshake_failed
                                                         : PeerCheck::untrusted_certificate;
}

// The connection to the host, plain or through its TLS session.
class Connection
{
public:
    // Borrows the socket and session; check_peer keeps both alive for the Connection's whole life.
    Connection(const Socket& socket, SSL* ssl) : socket_(socket), ssl_(ssl) {}

    bool send_all(const std::string& bytes, Clock::time_point deadline)
    {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            // Plain sends use MSG_NOSIGNAL, so a closed peer gives EPIPE instead of SIGPIPE.
            const int wrote =
                ssl_ ? SSL_write(ssl_, bytes.data() + sent, static_cast<int>(bytes.size() - sent))
                     : static_cast<int>(::send(socket_.fd(), bytes.data() + sent,
                                               bytes.size() - sent, MSG_NOSIGNAL));
            if (wrote > 0) {
                sent += static_cast<std::size_t>(wrote);
                continue;
            }
            // A write that made no progress waits for the readiness it needs; a permanent failure
            // or the deadline ends the send with false.
            const short wait = waiting_for(wrote);
            if (wait == 0 || !wait_for(socket_.fd(), wait, deadline))
                return false;
        }
        return true;
    }

    // Reads what arrives up to `limit` bytes; empty when the connection ended or time ran out.
    std::string receive(std::size_t limit, Clock::time_point deadline)
    {
        // Returns after the first successful read, so the caller loops until the head is complete.
        std::string bytes(limit, '\0');
        while (true) {
            // A read of 0 (the peer closed) needs no wait and ends with an empty result.
            const int read = ssl_ ? SSL_read(ssl_, bytes.data(), static_cast<int>(limit))
                                  : static_cast<int>(::recv(socket_.fd(), bytes.data(), limit, 0));
            if (read > 0) {
                bytes.resize(static_cast<std::size_t>(read));
                return bytes;
            }
            const short wait = waiting_for(read);
            if (wait == 0 || !wait_for(socket_.fd(), wait, deadline))
                return {};
        }
    }

private:
    // What a failed read or write waits for before it is tried again; 0 when it failed for good.
    short waiting_for(int result) const
    {
        if (ssl_) {
            const int error = SSL_get_error(ssl_, result);
            return error == SSL_ERROR_WANT_READ    ? POLLIN
                   : error == SSL_ERROR_WANT_WRITE ? POLLOUT
                                                   : 0;
        }
        // For a plain socket only retryable errno values wait, on either direction.
        if (result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return POLLIN | POLLOUT;
        return 0;
    }

    // A reference and a raw pointer: nothing is owned here.
    const Socket& socket_;
    SSL* ssl_;
};

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The value of a header of the answer's head (name in lower case); empty when it has none.
std::string header_value(const std::string& head, const std::string& name)
{
    // Matches names case-insensitively on a lowered copy, whose positions equal the original's, so
    // the value is cut from the original; the "\r\n" prefix means a name must start a line and the
    // status line never matches.
    const std::string lowered = lower(head);
    const std::size_t at = lowered.find("\r\n" + name + ":");
    if (at == std::string::npos)
        return {};
    // Skips the "\r\n", the name and its colon (name.size() + 3) and any spaces:
    // "\r\nContent-Length: 42\r\n" yields "42".
    const std::size_t start = head.find_first_not_of(' ', at + name.size() + 3);
    return start == std::string::npos ? std::string()
                                      : head.substr(start, head.find("\r\n", start) - start);
}

// The whole file's length as an answer's head tells it; -1 when it does not.
std::int64_t length_in(const std::string& head)
{
    const std::size_t space = head.find(' ');
    // The status code is the three characters after the first space: "HTTP/1.1 206 Partial
    // Content" gives "206".
    const std::string status = space == std::string::npos ? "" : head.substr(space + 1, 3);
    std::string length;
    if (status == "206") {
        // For a partial answer the total follows the last slash: "bytes 0-0/1048576" gives
        // "1048576"; "*" fails the digit test below.
        const std::string range = header_value(head, "content-range");
        const std::size_t slash = range.rfind('/');
        if (slash != std::string::npos)
            length = range.substr(slash + 1);
    } else if (status == "200") {
        // A 200 means the range was ignored and the whole file is sent, so its size is
        // Content-Length.
        length = header_value(head, "content-length");
    }
    // At most 18 digits keeps stoll within the 64-bit range; another status, an empty value or
    // non-digits give -1.
    if (length.empty() || length.find_first_not_of("0123456789") != std::string::npos ||
        length.size() > 18)
        return -1;
    return std::stoll(length);
}

// Asks the address for its first byte and compares the length of the file behind it with the
// expected one; a host that answers no length counts as reachable.
PeerCheck compare_length(Connection& connection, const HostAddress& target, const PeerProbe& probe,
                         Clock::time_point deadline)
{
    // Asks for one byte and closes afterwards; only the head of the answer is read.
    std::string request = "GET " + target.target + " HTTP/1.1\r\nHost: " + target.authority +
                          "\r\nRange: bytes=0-0\r\nAccept: */*\r\nConnection: close\r\n";
    // Adds each of the download's own headers only when set.
    for (const auto& [name, value] :
         {std::pair{"User-Agent", &probe.user_agent}, std::pair{"Referer", &probe.referer},
          std::pair{"Cookie", &probe.cookies}}) {
        if (!value->empty())
            request += std::string(name) + ": " + *value + "\r\n";
    }
    request += "\r\n";
    // A failure to send or to read a head counts as reachable: the connection itself worked.
    if (!connection.send_all(request, deadline))
        return PeerCheck::reachable;
    // Caps the head at 64 KiB so a host that never ends its head cannot make it grow without
    // bound.
    constexpr std::size_t most_head_bytes = 64 * 1024;
    std::string head;
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < most_head_bytes) {
        const std::string more = connection.receive(4096, deadline);
        if (more.empty())
            return PeerCheck::reachable;
        head += more;
    }
    // Cuts the head after its last header's "\r\n" so header_value finds the end of every value;
    // when the cap is hit without a blank line, npos + 2 wraps to 1, the single character holds no
    // status, and the answer counts as reachable.
    const std::int64_t length = length_in(head.substr(0, head.find("\r\n\r\n") + 2));
    // Only a known length that differs counts: expected 1048576 with "bytes 0-0/2097152" gives
    // length_changed.
    return length >= 0 && length != probe.expected_length ? PeerCheck::length_changed
                                                          : PeerCheck::reachable;
}

} // namespace

PeerCheck check_peer(const std::string& url, const std::string& ca_file,
                     std::chrono::milliseconds limit, const PeerProbe& probe)
{
    // An address that is not http or https, or has no host, is reported unreachable without
    // connecting.
    const auto target = host_address_of(url);
    if (!target)
        return PeerCheck::unreachable;
    // One deadline covers connecting, the handshake and the request; getaddrinfo is not bound by
    // it.
    const Clock::time_point deadline = Clock::now() + limit;
    bool refused = false;
    const auto socket = connect_to(*target, deadline, refused);
    if (!socket)
        return refused ? PeerCheck::refused : PeerCheck::unreachable;
    std::unique_ptr<SSL, SslFree> session;
    // Only https gets a handshake; its session is kept for the request.
    if (target->tls) {
        const PeerCheck shaken = handshake(*socket, *target, ca_file, deadline, session);
        if (shaken != PeerCheck::reachable)
            return shaken;
    }
    if (probe.expected_length <= 0)
        return PeerCheck::reachable;
    // The session is null for plain http, which makes the Connection use send and recv.
    Connection connection(*socket, session.get());
    return compare_length(connection, *target, probe, deadline);
}
