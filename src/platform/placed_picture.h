#pragma once

#include "platform/desktop_wallpaper.h"

#include <QImage>

// `picture` placed as `placement` says on a black canvas of `width` × `height` (all black when
// the picture is null).
QImage placed_picture(const QImage& picture, WallpaperPlacement placement, int width, int height);
