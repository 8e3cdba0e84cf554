#pragma once

#include <functional>
#include <string>

// Opens a web address, file or folder with the desktop's default handler (browser, file
// manager) through xdg-open, the target passed as one argument, never through a shell. Returns
// at once; `on_done(opened)` follows from the user-interface thread's event loop once xdg-open
// has ended: false when the target is empty, xdg-open could not be started or it failed (no
// handler for the address, nothing to open). Call it on that thread.
void shell_open(const std::string& target, std::function<void(bool opened)> on_done);
