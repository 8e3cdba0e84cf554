#pragma once

#include <string>

// How a wallpaper is placed on the screen, by the program's style numbers: 1 centred,
// 2 stretched, 3 fitted inside, 4 filling (cut to fit), 5 spanning every monitor, any other
// tiled.
enum class WallpaperPlacement { Centred, Stretched, Fit, Fill, Span, Tiled };
WallpaperPlacement placement_of_style(int style);

// Makes the picture file at `path` the wallpaper of this desktop session, placed as `style`
// says, on every monitor. The desktop is told about a copy of the picture in `copy_dir` (created
// when missing), written atomically under a name of its own content, so desktops that cache by
// path still change, while older copies are removed. The desktop is recognised as
// current_desktop() says: the GNOME family and Deepin through gsettings, KDE Plasma through
// plasmashell's script call, XFCE through xfconf-query, LXQt and LXDE through PCManFM, Hyprland
// through hyprpaper, sway and other wlroots compositors through swww or swaybg, any other X11
// window manager through feh, nitrogen or the program's own root-window picture. Programs are run
// with argument vectors, never through a shell, each ended after desktop_program_time_limit_ms,
// on the calling thread (call it on a worker). True only when the desktop took the picture: false
// for a file that is not a picture, a missing, failing or hanging program, or no desktop at all.
bool set_desktop_wallpaper(const std::string& path, int style, const std::string& copy_dir);

// Makes the picture file at `path` the wallpaper of the monitor that holds the screen point
// (x, y), placed as `style` says, while the other monitors keep theirs: Plasma, XFCE, Hyprland
// and wlroots compositors through their per-monitor settings, from a copy of the monitor's own
// under `copy_dir`; the GNOME family, LXDE and plain X11 through one picture spanning the whole
// screen area, composed from the monitors' pictures (see make_screen_area_copy). The monitors
// are those RandR reports. False when no monitor holds the point, the desktop has no way to
// set one monitor alone (LXQt, Deepin), or as for set_desktop_wallpaper.
bool set_monitor_wallpaper(const std::string& path, int style, const std::string& copy_dir, int x,
                           int y);
