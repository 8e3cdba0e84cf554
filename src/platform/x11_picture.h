#pragma once

#include "platform/desktop_wallpaper.h"

#include <string>

struct _XDisplay;

// The X11 id of a new pixmap of `width` × `height` on the default screen of `display` holding
// `picture` (the bytes of a picture file) placed as `placement` says, on black; all black when the
// bytes do not decode. 0 when the screen's depth is not one of true colour (24 or 32 bits).
unsigned long placed_picture_pixmap(_XDisplay* display, const std::string& picture,
                                    WallpaperPlacement placement, int width, int height);
