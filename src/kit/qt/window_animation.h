#pragma once

#include "kit/window_kit.h"

class QWidget;

// The opening animation of a window: it slides in from its offset place (style 2 slides
// horizontally, any other style vertically) and fades in from the start alpha, with an
// ease-out curve. Reversed, it slides away and fades out. While a mouse button is down on the
// window the animation holds still, so a click during it is not lost.
void play_window_animation(QWidget* window, const WindowAnimation& how);
