#pragma once

#include "platform/desktop_wallpaper.h"
#include "platform/monitor_area.h"

#include <string>
#include <vector>

// For desktops that take one picture over the whole screen area (the GNOME family, plain X11):
// the picture of the area spanning `monitors`, with the picture file at `path` placed as
// `placement` says in the rectangle of `monitor` and every other monitor keeping what the
// desktop's current copy in `copy_dir` shows there. That copy is either such a picture of the
// whole area, kept as it is, or one picture for every monitor, placed in each the same way. The
// result becomes the desktop's new copy in `copy_dir` (see make_wallpaper_copy); its path, or
// empty when the picture does not decode or the copy cannot be written.
std::string make_screen_area_copy(const std::string& path, WallpaperPlacement placement,
                                  const MonitorArea& monitor,
                                  const std::vector<MonitorArea>& monitors,
                                  const std::string& copy_dir);
