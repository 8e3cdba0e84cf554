#pragma once

#include <string>

// Opens a web address, file or folder with the desktop's default handler (browser, file
// manager). The target is passed as one argument, never through a shell. False when the handler
// could not be started.
bool shell_open(const std::string& target);
