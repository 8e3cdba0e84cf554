#pragma once

#include "wallpaper/rotation_view.h"

class ButtonView;
class EditBoxView;
class UiKit;

// The rotation's controls on the wallpaper page of the window kit: the check box
// "复选框_自动更换壁纸" and the interval box "编辑框_更换间隔".
class KitRotationView : public RotationView
{
public:
    explicit KitRotationView(UiKit& kit);

    void show_rotation(bool enabled, int interval_minutes) override;
    void on_toggled(std::function<void(bool enabled)> handler) override;
    void on_interval_typed(std::function<void(const std::string& typed)> handler) override;

private:
    ButtonView& check_box_;
    EditBoxView& interval_box_;
};
