#pragma once

#include <string>

class UiKit;

// The transient success or failure notification of the main window: a copy of the hidden tip
// template slides in at the top centre, stays for two seconds and removes itself. Several may be
// on screen at once.
class Tips
{
public:
    Tips(UiKit& kit, std::string icon_dir);

    void show_tip(bool success, const std::string& text);

private:
    UiKit& kit_;
    std::string icon_dir_;
};
