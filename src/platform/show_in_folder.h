#pragma once

#include <functional>
#include <string>

// Shows `path` (a file or a folder) selected in a window of the desktop's file manager, through
// the file manager's D-Bus ShowItems call. When that call cannot be made or fails (no session
// bus, no file manager offering it), the default handler opens a folder instead: the one a file
// lies in, or the folder itself when the path is one. Returns at once: the call completes in the
// background on the user-interface thread's event loop, so call it on that thread, and
// `on_done(shown)` follows from there, false when the path does not exist or neither way showed
// it. False when the path does not exist.
bool show_in_folder(const std::string& path, std::function<void(bool shown)> on_done);
