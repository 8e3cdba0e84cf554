#pragma once

#include "support/scoped_environment.h"

#include <QImage>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

// A virtual X server (Xvfb) of its own for the test, with one screen of `width` × `height` at
// depth 24. While it lives DISPLAY names it and the session counts as X11. It answers the
// questions the tests ask of the X server through a connection of its own.
class XvfbDisplay
{
public:
    struct Geometry
    {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;

        bool operator==(const Geometry&) const = default;
    };

    XvfbDisplay(int width, int height);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // Whether the server started and answers.
    bool running() const { return display_ != nullptr; }

    // The pixmap a 32-bit XA_PIXMAP property of the root window names; 0 when none.
    unsigned long root_pixmap(const std::string& property) const;
    // The size of a drawable (window or pixmap); empty when it does not exist.
    Geometry geometry(unsigned long drawable) const;
    // The mapped top-level windows whose _NET_WM_WINDOW_TYPE is _NET_WM_WINDOW_TYPE_DESKTOP.
    std::vector<unsigned long> desktop_windows() const;
    // What the screen shows, as the root window's contents.
    QImage screen() const;
    // Divides the screen into RandR monitors named "MON-1", "MON-2" ..., as `xrandr --setmonitor`
    // does: the first takes the server's output, so the server reports no monitor of its own
    // beside them.
    void set_monitors(const std::vector<Geometry>& areas) const;

private:
    pid_t server_ = -1;
    std::unique_ptr<ScopedEnvironment> display_name_;
    ScopedEnvironment session_{"XDG_SESSION_TYPE", "x11"};
    ScopedEnvironment desktop_{"XDG_CURRENT_DESKTOP", std::nullopt};
    void* display_ = nullptr;
};
