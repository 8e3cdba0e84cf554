/*
 * Ignores SIGPIPE only when a query shows the host left it at SIG_DFL; other settings stay.
 */
#include "broken_pipes.h"

#include <csignal>

void ignore_broken_pipes()
{
    struct sigaction current
    {};
    if (sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
        return;
    struct sigaction ignore
    {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}
