#pragma once

#include "kit/qt/qt_control.h"
#include "kit/toolbar_view.h"

// The view of a toolbar: the buttons the kit keeps in a frame of the window definition.
class QtToolbarView final : public QtControl, public ToolbarView
{
public:
    using QtControl::QtControl;

    int insert_button(const std::string& title, int width, const std::string& data = {}) override;
    void delete_buttons() override;
    int button_count() const override;
    std::string button_title(int button) const override;
    void set_button_width(int button, int width) override;
    void set_button_text_color(int button, Argb color) override;
    bool button_enabled(int button) const override;
    void set_button_enabled(int button, bool enabled) override;
    std::string button_data(int button) const override;
    void set_button_selected(int button, bool selected) override;
    int selected_button() const override;
    void on_button_click(std::function<void(int button)> handler) override;

private:
    // Runs `work` with the toolbar's button number `button`, when there is one.
    template <typename Work> void with_button(int button, Work&& work);
};
