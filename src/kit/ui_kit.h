#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the program needs of its window kit. Pages and start-up code talk to controls only through
// this interface, by the control's name in the window definitions ("按钮_视频解析_解析", ...), so
// they never see the toolkit underneath. Every operation may be called from any thread: a call made
// on a worker thread runs on the user-interface thread and returns when it is done. Every callback
// runs on the user-interface thread. Texts are UTF-8; pictures are the bytes of a picture file.

using Argb = std::uint32_t;

struct KitRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The window-opening animation: the window slides in from `offset` pixels and fades in from
// `start_alpha` over `duration_ms`; `style` and `easing` choose the kit's motion curve.
struct WindowAnimation {
    int duration_ms = 1000;
    int style = 1;
    int easing = 19;
    int offset = -300;
    int start_alpha = 70;
    bool fade = true;
    bool slide = true;
    bool reverse = false;
};

// A timed movement: `on_step` receives the values from `from` to `to` in `steps` equal steps,
// one every `interval_ms`; `on_end` runs once after the last step.
struct MotionTask {
    int from = 0;
    int to = 0;
    int steps = 10;
    int interval_ms = 15;
    std::function<void(int value)> on_step;
    std::function<void()> on_end;
};

// One element of the rows of an icon list (search tiles, download rows, wallpaper tiles).
enum class ElementKind { Text, Image, Button, ProgressBar, ColorBlock, HiddenText };

struct ElementLayout {
    ElementKind kind = ElementKind::Text;
    KitRect rect;
    int font = 0;     // 0: the small kit font (size 12), 1: the large one (size 14)
    std::string skin; // skin bytes for progress bars and buttons
};

struct MenuItem {
    std::string icon; // picture bytes
    std::string title; // empty: a separator
};

enum class KitKey { Enter = 13 };

class UiKit
{
public:
    virtual ~UiKit() = default;

    // Windows by their definition names ("Initialize", "Tarnel", the preview window).
    virtual bool load_window(const std::string& window) = 0;
    virtual void destroy_window(const std::string& window) = 0;
    virtual bool window_exists(const std::string& window) const = 0;
    virtual KitRect window_rect(const std::string& window) const = 0;
    virtual void play_window_animation(const std::string& window, const WindowAnimation& how) = 0;
    virtual void on_window_closing(const std::string& window, std::function<void()> handler) = 0;

    // Named timers owned by a window; starting a running timer restarts it with the new period.
    virtual void start_timer(const std::string& window, const std::string& timer, int period_ms,
                             std::function<void()> tick) = 0;
    virtual void kill_timer(const std::string& window, const std::string& timer) = 0;
    virtual void start_motion(MotionTask task) = 0;

    // State common to every control.
    virtual bool control_exists(const std::string& control) const = 0;
    virtual KitRect rect(const std::string& control) const = 0;
    virtual void set_rect(const std::string& control, const KitRect& rect) = 0;
    virtual void set_top(const std::string& control, int top) = 0;
    virtual bool visible(const std::string& control) const = 0;
    virtual void set_visible(const std::string& control, bool visible) = 0;
    virtual bool enabled(const std::string& control) const = 0;
    virtual void set_enabled(const std::string& control, bool enabled) = 0;
    virtual void set_focus(const std::string& control) = 0;
    virtual void set_skin(const std::string& control, const std::string& skin) = 0;
    virtual void lock_update(const std::string& control) = 0;
    virtual void unlock_update(const std::string& control) = 0;

    // Titles of labels, group boxes and buttons, contents of edit boxes.
    virtual std::string text(const std::string& control) const = 0;
    virtual void set_text(const std::string& control, const std::string& text) = 0;
    virtual void set_text_color(const std::string& control, Argb color) = 0;
    virtual void set_background_color(const std::string& control, Argb color) = 0;

    // Picture boxes and image buttons; the animation of an animated picture.
    virtual std::string picture(const std::string& control) const = 0;
    virtual void set_picture(const std::string& control, const std::string& bytes) = 0;
    virtual void set_animation_running(const std::string& control, bool running) = 0;

    // Progress bars and sliders.
    virtual int position(const std::string& control) const = 0;
    virtual void set_position(const std::string& control, int position) = 0;
    virtual void set_maximum(const std::string& control, int maximum) = 0;

    // Combo boxes: items carry a text and a data text.
    virtual int current_index(const std::string& control) const = 0;
    virtual void set_current_index(const std::string& control, int index) = 0;
    virtual void insert_item(const std::string& control, const std::string& text,
                             const std::string& data) = 0;
    virtual int item_count(const std::string& control) const = 0;
    virtual std::string item_data(const std::string& control, int index) const = 0;
    virtual void show_popup(const std::string& control) = 0;

    // Tab controls.
    virtual int current_page(const std::string& control) const = 0;
    virtual void set_current_page(const std::string& control, int page) = 0;
    virtual void set_page_text_color(const std::string& control, int page, Argb color) = 0;

    // Column lists: rows of cells, a row icon in column 0, a per-row check element.
    virtual void insert_column(const std::string& control, const std::string& title, int width,
                               int icon_size = 0) = 0;
    virtual int insert_row(const std::string& control, const std::vector<std::string>& cells,
                           const std::string& icon = {}) = 0; // returns the new row's index
    virtual void delete_row(const std::string& control, int row) = 0;
    virtual void clear_rows(const std::string& control) = 0;
    virtual int row_count(const std::string& control) const = 0;
    virtual std::string cell_text(const std::string& control, int row, int column) const = 0;
    virtual void set_cell_text(const std::string& control, int row, int column,
                               const std::string& text) = 0;
    virtual std::string row_icon(const std::string& control, int row) const = 0;
    virtual void set_row_icon(const std::string& control, int row, int column,
                              const std::string& icon) = 0;
    virtual void set_row_color(const std::string& control, int row, Argb color) = 0;
    virtual void set_row_height(const std::string& control, int height) = 0;
    virtual void enable_row_checks(const std::string& control, const KitRect& box,
                                   const std::string& skin) = 0;
    virtual bool row_checked(const std::string& control, int row) const = 0;
    virtual void set_row_checked(const std::string& control, int row, bool checked) = 0;
    virtual int current_row(const std::string& control) const = 0;
    virtual void set_current_row(const std::string& control, int row) = 0;
    virtual void scroll_to_row(const std::string& control, int row) = 0;

    // Icon lists: items drawn from the list's element layout; each element holds text, picture
    // bytes, a progress value (0..100), a colour or hidden data. Rows use insert_row/delete_row/
    // row_count/current_row above with an empty cell list.
    virtual void set_elements(const std::string& control, const std::vector<ElementLayout>& layout,
                              int item_width, int item_height) = 0;
    virtual std::string element_text(const std::string& control, int item, int element) const = 0;
    virtual void set_element_text(const std::string& control, int item, int element,
                                  const std::string& text) = 0;
    virtual void set_element_picture(const std::string& control, int item, int element,
                                     const std::string& bytes) = 0;
    virtual std::string element_picture(const std::string& control, int item,
                                        int element) const = 0;
    virtual void set_element_value(const std::string& control, int item, int element,
                                   int value) = 0;
    virtual void set_element_color(const std::string& control, int item, int element,
                                   Argb color) = 0;
    virtual void set_element_visible(const std::string& control, int item, int element,
                                     bool visible) = 0;

    // Toolbars: buttons with a title, width, text colour, data and a selected state.
    virtual int insert_button(const std::string& control, const std::string& title, int width,
                              const std::string& data = {}) = 0;
    virtual void delete_buttons(const std::string& control) = 0;
    virtual int button_count(const std::string& control) const = 0;
    virtual void set_button_width(const std::string& control, int button, int width) = 0;
    virtual void set_button_text_color(const std::string& control, int button, Argb color) = 0;
    virtual void set_button_enabled(const std::string& control, int button, bool enabled) = 0;
    virtual bool button_enabled(const std::string& control, int button) const = 0;
    virtual std::string button_data(const std::string& control, int button) const = 0;
    virtual void set_button_selected(const std::string& control, int button, bool selected) = 0;
    virtual int selected_button(const std::string& control) const = 0;

    // Pop-up menus by number; the click handler receives the clicked item's index.
    virtual void create_menu(int menu, const std::vector<MenuItem>& items, const std::string& skin,
                             std::function<void(int menu, int item)> on_click) = 0;
    virtual std::string menu_item_title(int menu, int item) const = 0;
    virtual void popup_menu(int menu) = 0;

    // A transient tip box made from the hidden template group box `template_control`; returns
    // the new box's control name so the caller can move and finally destroy it.
    virtual std::string clone_control(const std::string& template_control) = 0;
    virtual void destroy_control(const std::string& control) = 0;

    // A modal message box with the error icon (start-up failures).
    virtual void error_box(const std::string& title, const std::string& text) = 0;

    // Events. A new handler for the same control and event replaces the old one.
    virtual void on_click(const std::string& control, std::function<void()> handler) = 0;
    virtual void on_key_up(const std::string& control, std::function<void(int key)> handler) = 0;
    virtual void on_focus(const std::string& control, std::function<void(bool gained)> handler) = 0;
    virtual void on_selection_changed(const std::string& control,
                                      std::function<void(int index)> handler) = 0;
    virtual void on_right_click(const std::string& control, std::function<void(int row)> handler) = 0;
    virtual void on_hover(const std::string& control, std::function<void(int state)> handler) = 0;
    virtual void on_element_click(const std::string& control,
                                  std::function<void(int item, int element)> handler) = 0;
    virtual void on_button_click(const std::string& control,
                                 std::function<void(int button)> handler) = 0;

    // Runs the message loop for `milliseconds` while the windows stay responsive.
    virtual void wait_pumping(int milliseconds) = 0;
};
