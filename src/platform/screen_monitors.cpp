/*
 * Reads the monitor layout from the X server's RandR extension, over a connection opened only for
 * this query and closed again, and finds which listed monitor contains a screen point.
 */
#include "platform/screen_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

std::vector<MonitorArea> randr_monitors(Display* display)
{
    std::vector<MonitorArea> found;
    int event_base = 0;
    int error_base = 0;
    if (!XRRQueryExtension(display, &event_base, &error_base))
        return found;
    int count = 0;
    // Each monitor's name is an atom; it is turned into text and freed one by one, and a name that
    // cannot be resolved becomes "".
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& monitor = monitors[i];
        char* name = XGetAtomName(display, monitor.name);
        found.push_back({name ? name : "", monitor.x, monitor.y, monitor.width, monitor.height});
        if (name)
            XFree(name);
    }
    if (monitors)
        XRRFreeMonitors(monitors);
    return found;
}

std::vector<MonitorArea> screen_monitors()
{
    // Also under Wayland: Xwayland reports the compositor's outputs by their names.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    std::vector<MonitorArea> monitors = randr_monitors(display);
    XCloseDisplay(display);
    return monitors;
}

std::optional<MonitorArea> monitor_at(const std::vector<MonitorArea>& monitors, int x, int y)
{
    for (const MonitorArea& monitor : monitors) {
        // Each rectangle includes its left and top edges and excludes its right and bottom ones,
        // so a point on the border between side-by-side monitors belongs to the right-hand one.
        // The first match in list order wins.
        if (x >= monitor.x && x < monitor.x + monitor.width && y >= monitor.y &&
            y < monitor.y + monitor.height)
            return monitor;
    }
    return std::nullopt;
}
