#pragma once

#include <functional>
#include <string>

class RotationView;
class WallpaperRotation;

// Ties the rotation's view to the rotation: shows its settings, turns it on and off (taking the
// category the page shows when it is turned on) and keeps a typed interval within its bounds,
// showing back the interval kept. An interval that is not a number keeps the one before.
class RotationControls
{
public:
    RotationControls(RotationView& view, WallpaperRotation& rotation,
                     std::function<int()> shown_category);

private:
    void toggle(bool enabled);
    void type_interval(const std::string& typed);

    RotationView& view_;
    WallpaperRotation& rotation_;
    std::function<int()> shown_category_;
};
