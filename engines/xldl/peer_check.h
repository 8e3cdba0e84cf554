#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// What a fresh connection to a download's host shows. aria2 gives one error code to every network
// failure (a refused connection, a refused certificate, a reset handshake, a host that closes at
// once), so when a download fails before its host ever answered, the engine looks again to tell
// the user which it was.
enum class PeerCheck {
    // Nothing listens on the port.
    refused,
    // No connection within the time allowed, or no address for the host.
    unreachable,
    // The TLS handshake failed on the host's certificate (unknown authority, wrong name, expired).
    untrusted_certificate,
    // The TLS handshake failed otherwise: reset, closed or not TLS.
    handshake_failed,
    // The connection (and for https the handshake) succeeds: the host dropped the request.
    reachable,
    // The host answers for the address with a file of another length than the one the bytes on
    // disk belong to: the file changed since they were fetched.
    length_changed,
};

// What the look sends besides the address, as the download does, and the length of the file the
// bytes on disk belong to.
struct PeerProbe
{
    std::string referer;
    std::string cookies;
    std::string user_agent;
    // 0 when no bytes were fetched: nothing is asked, the look ends at the connection.
    std::int64_t expected_length = 0;
};

// Connects to the host and port of an http or https address and, for https, completes a TLS
// handshake that verifies the host's certificate and name against `ca_file` (PEM; empty for the
// system's authorities), all within `limit` (name resolution excepted: the system's resolver has
// its own time-outs, and aria2 has just resolved the name). With an expected length it then asks
// for the address's first byte and compares the length the answer gives (Content-Range, or
// Content-Length of a whole answer) with it; otherwise it sends no request.
PeerCheck check_peer(const std::string& url, const std::string& ca_file,
                     std::chrono::milliseconds limit, const PeerProbe& probe = {});
