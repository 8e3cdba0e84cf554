#pragma once

#include "kit/control_views.h"
#include "kit/qt/qt_control.h"

// The views of the simple controls over one named widget. Qt's own widgets answer each call
// by their kind (a label's text, a button's title, a combo box's current text...), so one object
// serves every simple view of a name.
class QtSimpleControl final : public QtControl,
                              public LabelView,
                              public EditBoxView,
                              public ButtonView,
                              public PictureView,
                              public GroupBoxView,
                              public ProgressBarView,
                              public SliderView,
                              public ComboBoxView,
                              public TabsView,
                              public WindowView
{
public:
    using QtControl::QtControl;

    std::string text() const override;
    void set_text(const std::string& text) override;
    void set_text_color(Argb color) override;
    void set_background_color(Argb color) override;
    void set_password_mode(bool masked) override;
    bool checked() const override;
    void set_checked(bool checked) override;

    std::string picture() const override;
    void set_picture(const std::string& bytes) override;
    void set_animation_running(bool running) override;

    int position() const override;
    void set_position(int position) override;
    void set_maximum(int maximum) override;
    void on_value_changed(std::function<void(int value)> handler) override;

    int current_index() const override;
    void set_current_index(int index) override;
    void insert_item(const std::string& text, const std::string& data,
                     int item_height = 0) override;
    int item_count() const override;
    std::string item_data(int index) const override;
    void show_popup() override;

    int current_page() const override;
    void set_current_page(int page) override;
    void set_page_text_color(int page, Argb color) override;

    // The tab page or combo box item chosen by the user.
    void on_selection_changed(std::function<void(int index)> handler) override;
};
