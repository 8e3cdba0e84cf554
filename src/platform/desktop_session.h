#pragma once

// The desktops whose wallpaper the program knows how to set.
enum class Desktop {
    Gnome, // also Unity, Budgie and the GNOME-based desktops
    Cinnamon,
    Mate,
    Deepin,
    Plasma,
    Xfce,
    Lxqt,
    Lxde,
    Hyprland,
    Wlroots,  // sway and the other Wayland compositors with a background layer
    OtherX11, // any other X11 window manager
    None,
};

// The desktop of this session: the first name XDG_CURRENT_DESKTOP lists (a list separated by
// ":", letter case ignored; DESKTOP_SESSION when it is not set) that the program knows; else a
// Wayland session (XDG_SESSION_TYPE) counts as a wlroots compositor and an X11 display as
// another X11 window manager.
Desktop current_desktop();
