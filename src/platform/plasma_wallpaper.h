#pragma once

#include "platform/desktop_wallpaper.h"
#include "platform/monitor_area.h"

#include <optional>
#include <string>

// The wallpaper of KDE Plasma 5 and 6: a plasmashell script sets the picture on every desktop, or
// on the desktops of `monitor` alone (those whose screen starts where the monitor does), sent
// over D-Bus with qdbus6, qdbus or dbus-send, the first of them found on the search path. Without
// any of them, or when the call fails, plasma-apply-wallpaperimage sets it on every desktop.
bool set_plasma_wallpaper(const std::string& picture, WallpaperPlacement placement,
                          const std::optional<MonitorArea>& monitor);
