#pragma once

#include <string>

// How a wallpaper is placed on the screen, by the program's style numbers: 1 centred,
// 2 stretched, 3 fitted inside, 4 filling (cut to fit), 5 spanning every monitor, any other
// tiled.
enum class WallpaperPlacement { Centred, Stretched, Fit, Fill, Span, Tiled };
WallpaperPlacement placement_of_style(int style);

// Makes the picture file at `path` the wallpaper of this desktop session, placed as `style`
// says. The desktop is told about a copy of the picture in `copy_dir` (created when missing),
// written atomically under a name of its own content, so desktops that cache by path still change,
// while older copies are removed. The desktop is recognised by XDG_CURRENT_DESKTOP: GNOME,
// Unity, Budgie, Cinnamon and MATE through gsettings, KDE Plasma through plasmashell's script
// call (qdbus) or plasma-apply-wallpaperimage, XFCE through xfconf-query; any other X11 session
// gets the picture drawn onto the root window. Programs are run with argument vectors, never
// through a shell, on the calling thread (call it on a worker). True only when the desktop took
// the picture: false for a file that is not a picture, a missing or failing program, or no
// desktop at all.
bool set_desktop_wallpaper(const std::string& path, int style, const std::string& copy_dir);
