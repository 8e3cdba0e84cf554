#pragma once

#include <functional>
#include <string>

// What the wallpaper page shows of "自动更换壁纸": the check box and the interval box.
class RotationView
{
public:
    virtual ~RotationView() = default;

    virtual void show_rotation(bool enabled, int interval_minutes) = 0;
    // The user turned the check box on or off.
    virtual void on_toggled(std::function<void(bool enabled)> handler) = 0;
    // The user finished typing an interval (Enter, or leaving the box): the text typed.
    virtual void on_interval_typed(std::function<void(const std::string& typed)> handler) = 0;
};
