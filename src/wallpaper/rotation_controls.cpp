/*
 * Ties the rotation controls to WallpaperRotation. The constructor shows the current settings and
 * subscribes to the view; a toggle switches rotation on or off, and typed text changes the
 * interval only when it is a whole integer. Afterwards the view is always redrawn from the
 * settings.
 */
#include "wallpaper/rotation_controls.h"

#include "wallpaper/rotation_view.h"
#include "wallpaper/wallpaper_rotation.h"

#include <charconv>

RotationControls::RotationControls(RotationView& view, WallpaperRotation& rotation,
                                   std::function<int()> shown_category)
    : view_(view), rotation_(rotation), shown_category_(std::move(shown_category))
{
    view_.show_rotation(rotation_.settings().enabled, rotation_.settings().interval_minutes);
    view_.on_toggled([this](bool enabled) { toggle(enabled); });
    view_.on_interval_typed([this](const std::string& typed) { type_interval(typed); });
}

void RotationControls::toggle(bool enabled)
{
    // Turning rotation on first sets its category to the one shown_category_ returns.
    if (enabled)
        rotation_.set_category(shown_category_());
    rotation_.set_enabled(enabled);
}

void RotationControls::type_interval(const std::string& typed)
{
    int minutes = 0;
    // Only text that is wholly an integer, such as "30", counts; "30m", " 30" or an empty box fail
    // the error or end check.
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), minutes);
    // An unchanged value skips set_interval, so text reported twice is applied only once.
    if (error == std::errc() && end == typed.data() + typed.size() &&
        minutes != rotation_.settings().interval_minutes)
        rotation_.set_interval(minutes);
    // Redrawn in every case, so rejected text is replaced by the interval in force.
    view_.show_rotation(rotation_.settings().enabled, rotation_.settings().interval_minutes);
}
