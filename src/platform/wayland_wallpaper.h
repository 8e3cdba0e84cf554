#pragma once

#include "platform/desktop_wallpaper.h"

#include <string>

// The wallpaper of sway and the other wlroots compositors: through swww when its daemon runs,
// else by a swaybg of ours started detached (so the wallpaper outlives the program); the swaybg
// this program started before for the same outputs is ended once the new one shows. An empty
// `output` means every output. False when neither program could show the picture.
bool set_wlroots_wallpaper(const std::string& picture, WallpaperPlacement placement,
                           const std::string& output);

// The wallpaper of Hyprland: through hyprpaper (hyprctl) on every monitor `hyprctl monitors -j`
// lists, or on `monitor` alone when it is not empty; when hyprpaper does not run, as on wlroots.
bool set_hyprland_wallpaper(const std::string& picture, WallpaperPlacement placement,
                            const std::string& monitor);
