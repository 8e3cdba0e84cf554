/*
 * Starts xdg-open and reports its end through on_child_end. A start that fails is reported later
 * from the event loop, never during the call.
 */
#include "platform/shell.h"

#include "platform/child_process.h"

void shell_open(const std::string& target, std::function<void(bool opened)> on_done)
{
    const pid_t opener = target.empty() ? -1 : start_child({{"xdg-open", target}, {}, true});
    if (opener >= 0) {
        on_child_end(opener, std::move(on_done));
        return;
    }
    if (on_done)
        call_soon([on_done = std::move(on_done)] { on_done(false); });
}
