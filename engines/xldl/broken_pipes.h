#pragma once

// aria2's TLS layer writes with plain send(), so a peer that resets a connection mid-handshake
// raises SIGPIPE, which ends a process that left it at its default. Sets SIGPIPE to be ignored
// (writes then fail with EPIPE and only the download fails) unless the host program handles it
// itself.
void ignore_broken_pipes();
