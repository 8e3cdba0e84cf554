#pragma once

#include "kit/control_views.h"
#include "kit/row_list_view.h"
#include "kit/toolbar_view.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// A control of the fake kit: every kind of view over one record in memory, so a page may look a
// name up as whatever it needs. It records what the page sets and lets a test act as the user
// (clicks, keys, choices), firing the handlers the page registered. Texts, rows and states can be
// read back through the view operations.
class FakeControl final : public LabelView,
                          public EditBoxView,
                          public ButtonView,
                          public PictureView,
                          public GroupBoxView,
                          public ProgressBarView,
                          public SliderView,
                          public ComboBoxView,
                          public TabsView,
                          public WindowView,
                          public ToolbarView,
                          public ColumnListView,
                          public IconListView
{
public:
    struct Row
    {
        ListRow given;            // texts, colours and pictures as last set
        std::vector<int> values;  // progress values by cell
        std::vector<bool> checks; // checked look of button cells
        bool checked = false;     // the row check of a column list
    };
    struct ToolbarButton
    {
        std::string title;
        int width = 0;
        std::string data;
        Argb color = 0;
        bool enabled = true;
        bool selected = false;
    };

    // `focused` is the kit's record of the focused control's name, shared by its controls.
    FakeControl(std::recursive_mutex& lock, std::string name, std::string& focused)
        : lock_(lock), name_(std::move(name)), focused_(focused)
    {}

    // What a test does as the user. Each fires the page's handler, if any, on the calling thread.
    void click();
    void key_up(int key);
    void focus(bool gained);
    // Chooses a combo box item, a tab page or a list row, which becomes current.
    void choose(int index);
    void move_slider(int value);
    void click_row(int row);
    void double_click_row(int row);
    void right_click(int row);
    void click_cell(int row, int cell);
    void click_button(int button);

    // What the page left that no view operation reads back.
    Argb text_color() const;
    // The title colour of a tab page; 0 until the page sets one.
    Argb page_text_color(int page) const;
    bool password_mode() const;
    int maximum() const;
    int update_locks() const;
    std::string skin() const;
    // The titles of a column list's columns.
    std::vector<std::string> column_titles() const;
    std::vector<ToolbarButton> toolbar_buttons() const;
    void destroy();

    bool exists() const override;
    KitRect rect() const override;
    void set_rect(const KitRect& rect) override;
    void set_top(int top) override;
    bool visible() const override;
    void set_visible(bool visible) override;
    bool enabled() const override;
    void set_enabled(bool enabled) override;
    void set_focus() override;
    std::string tag() const override;
    void set_tag(const std::string& tag) override;
    void set_skin(const std::string& skin) override;
    void lock_update() override;
    void unlock_update() override;
    void redraw() override;
    void on_click(std::function<void()> handler) override;
    void on_key_up(std::function<void(int key)> handler) override;
    void on_focus(std::function<void(bool gained)> handler) override;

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
    void on_selection_changed(std::function<void(int index)> handler) override;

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

    int add_rows(std::vector<ListRow> rows) override;
    int insert_row(const std::vector<std::string>& cells = {}, int height = 0) override;
    void delete_row(int row) override;
    void clear_rows() override;
    int row_count() const override;
    int current_row() const override;
    void set_current_row(int row) override;
    void scroll_to_row(int row) override;
    std::string cell_text(int row, int cell) const override;
    void set_cell_text(int row, int cell, const std::string& text) override;
    std::string cell_picture(int row, int cell) const override;
    void set_cell_picture(int row, int cell, const std::string& bytes) override;
    void set_cell_color(int row, int cell, Argb color) override;
    void on_right_click(std::function<void(int row)> handler) override;
    void on_row_click(std::function<void(int row)> handler) override;
    void on_row_double_click(std::function<void(int row)> handler) override;
    void on_cell_click(std::function<void(int row, int cell)> handler) override;

    void insert_column(const std::string& title, int width, int icon_size = 0) override;
    void set_column(int column, const std::string& title, int width) override;
    void enable_row_checks(const KitRect& box, const std::string& skin) override;
    bool row_checked(int row) const override;
    void set_row_checked(int row, bool checked) override;
    void set_cell_layout(const std::vector<CellLayout>& cells, int row_width,
                         int row_height) override;
    int cell_value(int row, int cell) const override;
    void set_cell_value(int row, int cell, int value) override;
    bool cell_checked(int row, int cell) const override;
    void set_cell_checked(int row, int cell, bool checked) override;

private:
    // Calls a handler outside the lock, so it may call back into the kit.
    template <typename Handler, typename... Args> void fire(const Handler& handler, Args... args)
    {
        Handler copy;
        {
            const std::lock_guard hold(lock_);
            copy = handler;
        }
        if (copy) {
            copy(args...);
        }
    }
    Row* row_at(int row);
    const Row* row_at(int row) const;

    std::recursive_mutex& lock_;
    std::string name_;
    std::string& focused_;
    bool exists_ = true;
    KitRect rect_;
    bool visible_ = true;
    bool enabled_ = true;
    std::string tag_;
    std::string skin_;
    int update_locks_ = 0;
    std::string text_;
    Argb text_color_ = 0xFF000000;
    bool password_ = false;
    bool checked_ = false;
    std::string picture_;
    int position_ = 0;
    int maximum_ = 100;
    int current_ = -1; // item, page or row
    std::vector<std::pair<std::string, std::string>> items_;
    std::vector<ToolbarButton> buttons_;
    std::map<int, Argb> page_colors_;
    std::vector<std::string> columns_;
    std::vector<Row> rows_;

    std::function<void()> on_click_;
    std::function<void(int)> on_key_up_;
    std::function<void(bool)> on_focus_;
    std::function<void(int)> on_selection_;
    std::function<void(int)> on_value_;
    std::function<void(int)> on_right_click_;
    std::function<void(int)> on_row_click_;
    std::function<void(int)> on_row_double_click_;
    std::function<void(int, int)> on_cell_click_;
    std::function<void(int)> on_button_click_;
};
