#pragma once

#include "kit/qt/gui_thread.h"
#include "kit/qt/kit_menu.h"
#include "kit/window_kit.h"

#include <memory>

class ControlEvents;
class QObject;
class QWidget;
class WindowSet;

// The window kit on Qt Widgets. Windows are Qt Designer files "<definitions>/<name>.ui", by
// default the program's own resources (":/windows"); a directory path works as well. Controls
// are found by their object names.
//
// Create it on the user-interface thread after the QApplication. It must outlive every thread
// that may still call it; after the application's event loop has ended, calls from other
// threads do nothing.
class QtUiKit : public UiKit
{
public:
    explicit QtUiKit(const std::string& definitions = ":/windows");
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

    bool control_exists(const std::string& control) const override;
    KitRect rect(const std::string& control) const override;
    void set_rect(const std::string& control, const KitRect& rect) override;
    void set_top(const std::string& control, int top) override;
    bool visible(const std::string& control) const override;
    void set_visible(const std::string& control, bool visible) override;
    bool enabled(const std::string& control) const override;
    void set_enabled(const std::string& control, bool enabled) override;
    void set_focus(const std::string& control) override;
    std::string focused_control() const override;
    std::string tag(const std::string& control) const override;
    void set_tag(const std::string& control, const std::string& tag) override;
    void set_skin(const std::string& control, const std::string& skin) override;
    void lock_update(const std::string& control) override;
    void unlock_update(const std::string& control) override;
    void redraw(const std::string& control) override;

    std::string text(const std::string& control) const override;
    void set_text(const std::string& control, const std::string& text) override;
    void set_text_color(const std::string& control, Argb color) override;
    void set_background_color(const std::string& control, Argb color) override;
    void set_password_mode(const std::string& control, bool masked) override;
    bool checked(const std::string& control) const override;
    void set_checked(const std::string& control, bool checked) override;

    std::string picture(const std::string& control) const override;
    void set_picture(const std::string& control, const std::string& bytes) override;
    void set_animation_running(const std::string& control, bool running) override;

    int position(const std::string& control) const override;
    void set_position(const std::string& control, int position) override;
    void set_maximum(const std::string& control, int maximum) override;

    int current_index(const std::string& control) const override;
    void set_current_index(const std::string& control, int index) override;
    void insert_item(const std::string& control, const std::string& text, const std::string& data,
                     int item_height = 0) override;
    int item_count(const std::string& control) const override;
    std::string item_data(const std::string& control, int index) const override;
    void show_popup(const std::string& control) override;

    int current_page(const std::string& control) const override;
    void set_current_page(const std::string& control, int page) override;
    void set_page_text_color(const std::string& control, int page, Argb color) override;

    void insert_column(const std::string& control, const std::string& title, int width,
                       int icon_size = 0) override;
    void set_column(const std::string& control, int column, const std::string& title,
                    int width) override;
    void enable_row_checks(const std::string& control, const KitRect& box,
                           const std::string& skin) override;
    void set_cell_layout(const std::string& control, const std::vector<CellLayout>& cells,
                         int row_width, int row_height) override;

    int insert_row(const std::string& control, const std::vector<std::string>& cells = {},
                   int height = 0) override;
    int add_rows(const std::string& control, std::vector<ListRow> rows) override;
    void delete_row(const std::string& control, int row) override;
    void clear_rows(const std::string& control) override;
    int row_count(const std::string& control) const override;
    int current_row(const std::string& control) const override;
    void set_current_row(const std::string& control, int row) override;
    void scroll_to_row(const std::string& control, int row) override;
    bool row_checked(const std::string& control, int row) const override;
    void set_row_checked(const std::string& control, int row, bool checked) override;

    std::string cell_text(const std::string& control, int row, int cell) const override;
    void set_cell_text(const std::string& control, int row, int cell,
                       const std::string& text) override;
    std::string cell_picture(const std::string& control, int row, int cell) const override;
    void set_cell_picture(const std::string& control, int row, int cell,
                          const std::string& bytes) override;
    void set_cell_color(const std::string& control, int row, int cell, Argb color) override;
    void set_cell_value(const std::string& control, int row, int cell, int value) override;
    void set_cell_checked(const std::string& control, int row, int cell, bool checked) override;

    int insert_button(const std::string& control, const std::string& title, int width,
                      const std::string& data = {}) override;
    void delete_buttons(const std::string& control) override;
    int button_count(const std::string& control) const override;
    std::string button_title(const std::string& control, int button) const override;
    void set_button_title(const std::string& control, int button,
                          const std::string& title) override;
    void set_button_width(const std::string& control, int button, int width) override;
    void set_button_text_color(const std::string& control, int button, Argb color) override;
    bool button_enabled(const std::string& control, int button) const override;
    void set_button_enabled(const std::string& control, int button, bool enabled) override;
    std::string button_data(const std::string& control, int button) const override;
    void set_button_selected(const std::string& control, int button, bool selected) override;
    int selected_button(const std::string& control) const override;

    void create_menu(int menu, const std::vector<MenuItem>& items, const MenuStyle& style,
                     std::function<void(int menu, int item)> on_click) override;
    std::string menu_item_title(int menu, int item) const override;
    void popup_menu(int menu) override;

    std::string clone_control(const std::string& template_control) override;
    void destroy_control(const std::string& control) override;
    void show_tip_box(const std::string& control, const TipBox& tip) override;

    void error_box(const std::string& title, const std::string& text) override;
    void info_box(const std::string& title, const std::string& text) override;
    bool ask_yes_no(const std::string& title, const std::string& text) override;

    void on_click(const std::string& control, std::function<void()> handler) override;
    void on_key_up(const std::string& control, std::function<void(int key)> handler) override;
    void on_focus(const std::string& control, std::function<void(bool gained)> handler) override;
    void on_hover(const std::string& control, std::function<void(int state)> handler) override;
    void on_selection_changed(const std::string& control,
                              std::function<void(int index)> handler) override;
    void on_value_changed(const std::string& control,
                          std::function<void(int value)> handler) override;
    void on_right_click(const std::string& control, std::function<void(int row)> handler) override;
    void on_row_click(const std::string& control, std::function<void(int row)> handler) override;
    void on_row_double_click(const std::string& control,
                             std::function<void(int row)> handler) override;
    void on_cell_click(const std::string& control,
                       std::function<void(int row, int cell)> handler) override;
    void on_button_click(const std::string& control,
                         std::function<void(int button)> handler) override;
    void on_window_closing(const std::string& window, std::function<void()> handler) override;
    void on_close_request(const std::string& window, std::function<bool()> allow) override;

    // Stops serving other threads before the program releases what they use: their calls,
    // including those waiting now, return empty values from here on. The event loop's end does
    // the same by itself.
    void shut_down() { gui_.close(); }

    // The named control's widget, for the program's Qt-side code and tests (GUI thread only).
    QWidget* widget(const std::string& control) const;
    QWidget* window_widget(const std::string& window) const;

private:
    // Runs `work` on the user-interface thread with the named control, when it exists and is a
    // `Widget`.
    template <typename Widget = QWidget, typename Work>
    void with_control(const std::string& control, Work&& work) const;
    // The same for reading: `fallback` when there is no such control.
    template <typename Widget = QWidget, typename Result, typename Work>
    Result read_control(const std::string& control, Result fallback, Work&& work) const;

    // The gate is declared first so it is destroyed last.
    mutable GuiThread gui_;
    std::unique_ptr<WindowSet> windows_;
    std::unique_ptr<ControlEvents> events_;
    std::unique_ptr<QObject> motions_;
    KitMenus menus_;
    int clones_ = 0;
};
