#pragma once

#include "kit/kit_types.h"

#include <vector>

// A kernel skin file of the run directory's "Skin/Kernel/" and the controls of the main window
// that wear it.
struct SkinUse
{
    const char* file;
    std::vector<const char*> controls;
};

// The skins the main window puts on its controls when it opens (the pages skin their own lists
// and bars).
const std::vector<SkinUse>& main_window_skins();

// The text colour of a navigation button: blue for the page shown, grey for the others.
constexpr Argb navigation_text_color(bool shown)
{
    return shown ? 0xFF1E90FF : 0xFF696969;
}
