#pragma once

#include "kit/window_kit.h"

#include <QFont>

// The kit's fonts: the program's face "微软雅黑" (Microsoft YaHei) where it exists, else the CJK
// faces found on Linux desktops, at 12 or 14 pixels.
QFont kit_font(KitFont which);
