/*
 * Works out the session's desktop by matching the names in XDG_CURRENT_DESKTOP, or DESKTOP_SESSION
 * when that is empty, against a fixed upper-case table, then falling back on the session type and
 * on whether an X11 session answers.
 */
#include "platform/desktop_session.h"

#include "platform/x11_desktop.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string upper_case(std::string text)
{
    // Passing unsigned char keeps bytes above 127 from reaching toupper as negative values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A desktop by one of its names, as the desktops write them in XDG_CURRENT_DESKTOP (upper case).
Desktop desktop_named(const std::string& name)
{
    static const std::map<std::string, Desktop> desktops = {
        {"GNOME", Desktop::Gnome},       {"GNOME-CLASSIC", Desktop::Gnome},
        {"UNITY", Desktop::Gnome},       {"BUDGIE", Desktop::Gnome},
        {"CINNAMON", Desktop::Cinnamon}, {"X-CINNAMON", Desktop::Cinnamon},
        {"MATE", Desktop::Mate},         {"DEEPIN", Desktop::Deepin},
        {"DDE", Desktop::Deepin},        {"KDE", Desktop::Plasma},
        {"PLASMA", Desktop::Plasma},     {"XFCE", Desktop::Xfce},
        {"XFCE4", Desktop::Xfce},        {"LXQT", Desktop::Lxqt},
        {"LXDE", Desktop::Lxde},         {"HYPRLAND", Desktop::Hyprland},
        {"SWAY", Desktop::Wlroots},      {"WLROOTS", Desktop::Wlroots},
        {"RIVER", Desktop::Wlroots},     {"WAYFIRE", Desktop::Wlroots},
        {"LABWC", Desktop::Wlroots},
    };
    // Only an exact whole name matches; an unknown one gives None so the caller tries the next.
    const auto found = desktops.find(name);
    return found == desktops.end() ? Desktop::None : found->second;
}

} // namespace

Desktop current_desktop()
{
    std::string names = environment("XDG_CURRENT_DESKTOP");
    if (names.empty())
        names = environment("DESKTOP_SESSION");
    std::istringstream list(upper_case(names));
    // Example: "ubuntu:GNOME" becomes "UBUNTU:GNOME"; UBUNTU is not in the table, so GNOME gives
    // Desktop::Gnome.
    for (std::string name; std::getline(list, name, ':');) {
        const Desktop desktop = desktop_named(name);
        if (desktop != Desktop::None)
            return desktop;
    }
    // Reached only when no listed name is known, so a known desktop name wins over the session
    // type.
    if (upper_case(environment("XDG_SESSION_TYPE")) == "WAYLAND")
        return Desktop::Wlroots;
    return x11_desktop_session() ? Desktop::OtherX11 : Desktop::None;
}
