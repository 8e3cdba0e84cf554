/*
 * Adapts the wallpaper page's check box and interval box to the RotationView interface: it shows
 * given settings in them and reports the user's toggles and typed intervals to handlers.
 */
#include "wallpaper/kit_rotation_view.h"

#include "kit/window_kit.h"

KitRotationView::KitRotationView(UiKit& kit)
    : check_box_(kit.button("复选框_自动更换壁纸")), interval_box_(kit.edit_box("编辑框_更换间隔"))
{}

void KitRotationView::show_rotation(bool enabled, int interval_minutes)
{
    check_box_.set_checked(enabled);
    interval_box_.set_text(std::to_string(interval_minutes));
}

void KitRotationView::on_toggled(std::function<void(bool enabled)> handler)
{
    // The handler gets the box's checked state as read after the click.
    check_box_.on_click([this, handler = std::move(handler)] { handler(check_box_.checked()); });
}

void KitRotationView::on_interval_typed(std::function<void(const std::string& typed)> handler)
{
    // Typed text is reported both on Enter and on losing focus. Pressing Enter and then leaving
    // the box therefore reports the same text twice.
    interval_box_.on_key_up([this, handler](int key) {
        if (key == kit_key_enter)
            handler(interval_box_.text());
    });
    interval_box_.on_focus([this, handler](bool gained) {
        if (!gained)
            handler(interval_box_.text());
    });
}
