/*
 * Decides from the environment alone: a session type of "wayland" rules X11 out, otherwise a
 * non-empty DISPLAY is required.
 */
#include "platform/x11_desktop.h"

#include <cstdlib>
#include <cstring>

bool x11_desktop_session()
{
    const char* session = std::getenv("XDG_SESSION_TYPE");
    if (session && std::strcmp(session, "wayland") == 0)
        return false;
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}
