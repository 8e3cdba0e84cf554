#pragma once

#include "platform/desktop_wallpaper.h"

#include <string>

// Draws the picture file at `path` onto the X11 root window as its background pixmap, placed as
// `placement` says over the whole screen, and names that pixmap in _XROOTPMAP_ID and
// ESETROOT_PMAP_ID so compositors and transparent terminals use it. The pixmap outlives this
// call (its connection's resources are kept); the one an earlier setter left is freed. False
// when there is no X11 display or the picture does not decode.
bool set_x11_root_background(const std::string& path, WallpaperPlacement placement);
