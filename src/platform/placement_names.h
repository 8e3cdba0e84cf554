#pragma once

#include "platform/desktop_wallpaper.h"

#include <array>
#include <cstddef>

// One desktop's own names for the placements, in the order of WallpaperPlacement: centred,
// stretched, fit, fill, span, tiled.
using PlacementNames = std::array<const char*, 6>;

inline const char* placement_name(const PlacementNames& names, WallpaperPlacement placement)
{
    return names[static_cast<std::size_t>(placement)];
}
