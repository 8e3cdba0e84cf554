#pragma once

#include <chrono>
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
};

// Connects to the host and port of an http or https address and, for https, completes a TLS
// handshake that verifies the host's certificate and name against `ca_file` (PEM; empty for the
// system's authorities), all within `limit` (name resolution excepted: the system's resolver has
// its own time-outs, and aria2 has just resolved the name). Sends no request.
PeerCheck check_peer(const std::string& url, const std::string& ca_file,
                     std::chrono::milliseconds limit);
