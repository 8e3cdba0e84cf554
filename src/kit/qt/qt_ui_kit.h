#pragma once

#include "kit/named_views.h"
#include "kit/qt/gui_thread.h"
#include "kit/qt/kit_menu.h"
#include "kit/qt/qt_row_list.h"
#include "kit/qt/qt_simple_control.h"
#include "kit/qt/qt_toolbar_view.h"
#include "kit/qt/window_forms.h"
#include "kit/window_kit.h"

#include <memory>

class ControlEvents;
class QObject;
class QWidget;
class WindowSet;

// The window kit on Qt Widgets. Windows are built from the forms the program gives it (the
// program's own: program_window_forms() of src/app/windows/); controls are found by their
// object names.
//
// Create it on the user-interface thread after the QApplication. It must outlive every thread
// that may still call it; after the application's event loop has ended, calls from other
// threads do nothing.
class QtUiKit : public UiKit
{
public:
    explicit QtUiKit(WindowForms forms);
    ~QtUiKit() override;
    QtUiKit(const QtUiKit&) = delete;
    QtUiKit& operator=(const QtUiKit&) = delete;

    bool load_window(const std::string& window) override;
    void destroy_window(const std::string& window) override;
    bool window_exists(const std::string& window) const override;
    KitRect window_rect(const std::string& window) const override;
    void play_window_animation(const std::string& window, const WindowAnimation& how) override;

    void start_timer(const std::string& window, const std::string& timer, int period_ms,
                     std::function<void()> tick) override;
    void kill_timer(const std::string& window, const std::string& timer) override;
    void start_motion(MotionTask task) override;
    void wait_pumping(int milliseconds) override;
    void process_events() override;
    void post(std::function<void()> work) override;
    std::shared_ptr<const PreparedPicture> prepare_picture(const std::string& bytes, int width,
                                                           int height) const override;

    ControlView& control(const std::string& name) override;
    LabelView& label(const std::string& name) override;
    EditBoxView& edit_box(const std::string& name) override;
    ButtonView& button(const std::string& name) override;
    PictureView& picture_box(const std::string& name) override;
    GroupBoxView& group_box(const std::string& name) override;
    ProgressBarView& progress_bar(const std::string& name) override;
    SliderView& slider(const std::string& name) override;
    ComboBoxView& combo_box(const std::string& name) override;
    TabsView& tabs(const std::string& name) override;
    ToolbarView& toolbar(const std::string& name) override;
    RowListView& row_list(const std::string& name) override;
    ColumnListView& column_list(const std::string& name) override;
    IconListView& icon_list(const std::string& name) override;
    WindowView& window(const std::string& name) override;
    std::string focused_control() const override;

    void create_menu(int menu, const std::vector<MenuItem>& items, const MenuStyle& style,
                     std::function<void(int menu, int item)> on_click) override;
    std::string menu_item_title(int menu, int item) const override;
    void popup_menu(int menu) override;

    std::string clone_control(const std::string& template_control) override;
    void destroy_control(const std::string& control) override;

    void error_box(const std::string& title, const std::string& text) override;
    void info_box(const std::string& title, const std::string& text) override;
    bool ask_yes_no(const std::string& title, const std::string& text) override;

    void on_window_closing(const std::string& window, std::function<void()> handler) override;
    void on_close_request(const std::string& window, std::function<bool()> allow) override;

    // Stops serving other threads before the program releases what they use: their calls,
    // including those waiting now, return empty values from here on. The event loop's end does
    // the same by itself.
    void shut_down() { gui_.close(); }

    // The forms the windows are built from, for the program's views over a page's form.
    const WindowForms& forms() const;

    // The named control's widget, for the program's Qt-side code and tests (GUI thread only).
    QWidget* widget(const std::string& control) const;
    QWidget* window_widget(const std::string& window) const;

private:
    QtKitParts parts() { return {gui_, *windows_, *events_}; }
    QtSimpleControl& simple(const std::string& name);
    QtRowList& list(const std::string& name);

    // The gate is declared first so it is destroyed last.
    mutable GuiThread gui_;
    std::unique_ptr<WindowSet> windows_;
    std::unique_ptr<ControlEvents> events_;
    std::unique_ptr<QObject> motions_;
    KitMenus menus_;
    int clones_ = 0;
    NamedViews<QtSimpleControl> simple_views_;
    NamedViews<QtRowList> list_views_;
    NamedViews<QtToolbarView> toolbar_views_;
};
