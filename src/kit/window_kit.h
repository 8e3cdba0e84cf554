#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the program needs of its window kit. Pages and start-up code talk to controls only through
// this interface, by the control's name in the window definitions ("按钮_视频解析_解析", ...), so
// they never see the toolkit underneath.
//
// Threads: every operation may be called from any thread. A call made on a worker thread runs on
// the user-interface thread and returns when it is done; once the user-interface side has ended
// (the program is exiting) such calls do nothing and return empty values. Every event handler
// runs on the user-interface thread.
//
// Texts are UTF-8; pictures are the bytes of a picture file (PNG, JPEG, BMP, GIF, ...); colours
// are 0xAARRGGBB. Rows, cells, items, pages and buttons count from 0; -1 means "none". Operations
// on a control that does not exist, or that is not of the kind the operation needs, do nothing
// and return empty values.

using Argb = std::uint32_t;

struct KitRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The window-opening animation: the window slides in from `offset` pixels away from its place
// (sideways for style 2, vertically otherwise) and fades in from `start_alpha` (0..255) over
// `duration_ms`, easing out; `reverse` plays it backwards (the window leaves). `easing` names the
// original kit's curve and is taken loosely.
struct WindowAnimation
{
    int duration_ms = 1000;
    int style = 1;
    int easing = 19;
    int offset = -300;
    int start_alpha = 70;
    bool fade = true;
    bool slide = true;
    bool reverse = false;
};

// A timed movement: `on_step` receives the values from `from` to `to` in `steps` equal steps
// (the last one is exactly `to`), one every `interval_ms`; `on_end` runs once after the last step.
struct MotionTask
{
    int from = 0;
    int to = 0;
    int steps = 10;
    int interval_ms = 15;
    std::function<void(int value)> on_step;
    std::function<void()> on_end;
};

// The kit's two fonts: the normal one (12 px) and the large one (14 px) of the download titles.
enum class KitFont { Normal, Large };

// What a cell of an icon-list row shows. A data cell is never drawn; it only carries text.
enum class CellKind { Text, Picture, Button, ProgressBar, ColorBlock, Data };

// One cell of the rows of an icon list (search tiles, download rows, wallpaper tiles), placed
// inside the row's rectangle. Made with the named constructors below.
struct CellLayout
{
    CellKind kind = CellKind::Text;
    KitRect rect;
    KitFont font = KitFont::Normal;
    Argb color = 0xFF000000; // text colour of a text cell, fill of a colour block
    bool centered = false;   // text centred instead of left-aligned
    std::string skin;        // style of a progress bar or button cell

    static CellLayout text(const KitRect& rect, KitFont font = KitFont::Normal,
                           Argb color = 0xFF000000, bool centered = false)
    {
        return {CellKind::Text, rect, font, color, centered, {}};
    }
    static CellLayout picture(const KitRect& rect)
    {
        return {CellKind::Picture, rect, KitFont::Normal, 0, false, {}};
    }
    static CellLayout button(const KitRect& rect, const std::string& skin)
    {
        return {CellKind::Button, rect, KitFont::Normal, 0xFF000000, false, skin};
    }
    static CellLayout progress_bar(const KitRect& rect, const std::string& skin)
    {
        return {CellKind::ProgressBar, rect, KitFont::Normal, 0, false, skin};
    }
    static CellLayout color_block(const KitRect& rect, Argb color)
    {
        return {CellKind::ColorBlock, rect, KitFont::Normal, color, false, {}};
    }
    static CellLayout data() { return {CellKind::Data, {}, KitFont::Normal, 0, false, {}}; }
};

// A row handed to add_rows: its cell texts, its height (0 keeps the list's default), and the
// cells that get a text colour or a picture as they are added.
struct ListRow
{
    struct CellColor
    {
        int cell = 0;
        Argb color = 0xFF000000;
    };
    struct CellPicture
    {
        int cell = 0;
        std::string bytes;
    };

    std::vector<std::string> cells;
    int height = 0;
    std::vector<CellColor> colors;
    std::vector<CellPicture> pictures;
};

struct MenuItem
{
    std::string icon;  // picture bytes
    std::string title; // empty: a separator
};

// How a pop-up menu looks: item height, icon size, text colour, hover colour and its skin.
struct MenuStyle
{
    int item_height = 32;
    int icon_size = 24;
    Argb text_color = 0xFF000000;
    Argb highlight_color = 0xFFD3D3D3;
    std::string skin;
};

// A short note shown beside a control for a while, then removed by the kit.
struct TipBox
{
    std::string text;
    int width = 135;
    int height = 24;
    int duration_ms = 3000;
    Argb background = 0xFFD3D3D3;
    Argb text_color = 0xFF000000;
};

// Key codes reported by on_key_up: Enter (either key), Escape, Tab, Backspace, Space; letters
// and digits as their upper-case ASCII codes; 0 for any other key.
constexpr int kit_key_enter = 13;

class UiKit
{
public:
    virtual ~UiKit() = default;

    // Windows, by their definition names ("Initialize", "Tarnel"). A window is shown modeless
    // when loaded; closing it (by the user or destroy_window) destroys it and its timers.
    virtual bool load_window(const std::string& window) = 0;
    virtual void destroy_window(const std::string& window) = 0;
    virtual bool window_exists(const std::string& window) const = 0;
    virtual KitRect window_rect(const std::string& window) const = 0;
    virtual void play_window_animation(const std::string& window, const WindowAnimation& how) = 0;

    // Named timers of a window. Starting a timer that runs restarts it with the new period and
    // handler; a period of 0 stops it, as does kill_timer.
    virtual void start_timer(const std::string& window, const std::string& timer, int period_ms,
                             std::function<void()> tick) = 0;
    virtual void kill_timer(const std::string& window, const std::string& timer) = 0;
    virtual void start_motion(MotionTask task) = 0;

    // Waits `milliseconds` while the windows stay responsive (on a worker thread: only waits).
    virtual void wait_pumping(int milliseconds) = 0;
    // Handles the window events that are waiting (on a worker thread: nothing).
    virtual void process_events() = 0;
    // Runs `work` on the user-interface thread when its event loop comes to it, and returns at
    // once; called on any thread. Work posted once the user-interface side has ended never runs.
    virtual void post(std::function<void()> work) = 0;

    // State common to every control. A rectangle is relative to the control's parent.
    virtual bool control_exists(const std::string& control) const = 0;
    virtual KitRect rect(const std::string& control) const = 0;
    virtual void set_rect(const std::string& control, const KitRect& rect) = 0;
    virtual void set_top(const std::string& control, int top) = 0;
    virtual bool visible(const std::string& control) const = 0;
    virtual void set_visible(const std::string& control, bool visible) = 0;
    virtual bool enabled(const std::string& control) const = 0;
    virtual void set_enabled(const std::string& control, bool enabled) = 0;
    virtual void set_focus(const std::string& control) = 0;
    virtual std::string focused_control() const = 0; // "" when no named control has the focus
    virtual std::string tag(const std::string& control) const = 0;
    virtual void set_tag(const std::string& control, const std::string& tag) = 0;
    virtual void set_skin(const std::string& control, const std::string& skin) = 0;
    // Suspends and resumes drawing while many changes are made; redraw draws at once.
    virtual void lock_update(const std::string& control) = 0;
    virtual void unlock_update(const std::string& control) = 0;
    virtual void redraw(const std::string& control) = 0;

    // Titles of labels, buttons and group boxes; contents of edit boxes; a combo box's current
    // text (read only).
    virtual std::string text(const std::string& control) const = 0;
    virtual void set_text(const std::string& control, const std::string& text) = 0;
    virtual void set_text_color(const std::string& control, Argb color) = 0;
    virtual void set_background_color(const std::string& control, Argb color) = 0;
    virtual void set_password_mode(const std::string& control, bool masked) = 0;

    // Pressed state of buttons and image buttons; a picture box shows it as its "checked" look.
    virtual bool checked(const std::string& control) const = 0;
    virtual void set_checked(const std::string& control, bool checked) = 0;

    // Pictures of picture boxes, buttons and group boxes (their icon), scaled into the control;
    // any other control (a window) shows it stretched over its area. An animated picture plays
    // while its animation runs.
    virtual std::string picture(const std::string& control) const = 0;
    virtual void set_picture(const std::string& control, const std::string& bytes) = 0;
    virtual void set_animation_running(const std::string& control, bool running) = 0;

    // Progress bars and sliders. Setting the position never counts as a user move.
    virtual int position(const std::string& control) const = 0;
    virtual void set_position(const std::string& control, int position) = 0;
    virtual void set_maximum(const std::string& control, int maximum) = 0;

    // Combo boxes: items carry a text and a data text. Setting the index by program fires no
    // selection event.
    virtual int current_index(const std::string& control) const = 0;
    virtual void set_current_index(const std::string& control, int index) = 0;
    virtual void insert_item(const std::string& control, const std::string& text,
                             const std::string& data, int item_height = 0) = 0;
    virtual int item_count(const std::string& control) const = 0;
    virtual std::string item_data(const std::string& control, int index) const = 0;
    virtual void show_popup(const std::string& control) = 0;

    // Tab controls. Setting the page by program fires no selection event.
    virtual int current_page(const std::string& control) const = 0;
    virtual void set_current_page(const std::string& control, int page) = 0;
    virtual void set_page_text_color(const std::string& control, int page, Argb color) = 0;

    // Columns of column lists. Width 0 hides a column, which still carries data; `icon_size`
    // is the side of the pictures shown in that column.
    virtual void insert_column(const std::string& control, const std::string& title, int width,
                               int icon_size = 0) = 0;
    virtual void set_column(const std::string& control, int column, const std::string& title,
                            int width) = 0;
    // A check box in every row of a column list, at `box` inside the row's first cell.
    virtual void enable_row_checks(const std::string& control, const KitRect& box,
                                   const std::string& skin) = 0;

    // Cell layout of an icon list: every row is `row_width` × `row_height` and shows these cells.
    virtual void set_cell_layout(const std::string& control, const std::vector<CellLayout>& cells,
                                 int row_width, int row_height) = 0;

    // Rows of both list kinds (a row of an icon list is one tile). insert_row appends a row with
    // the given cell texts (a height of 0 keeps the list's default) and returns its index.
    // Setting the current row by program fires no selection event.
    virtual int insert_row(const std::string& control, const std::vector<std::string>& cells = {},
                           int height = 0) = 0;
    // Appends many rows at once, as insert_row followed by set_cell_color and set_cell_picture
    // would, in one call; returns the index of the first new row (-1 when none was added).
    virtual int add_rows(const std::string& control, std::vector<ListRow> rows) = 0;
    virtual void delete_row(const std::string& control, int row) = 0;
    virtual void clear_rows(const std::string& control) = 0;
    virtual int row_count(const std::string& control) const = 0;
    virtual int current_row(const std::string& control) const = 0;
    virtual void set_current_row(const std::string& control, int row) = 0;
    virtual void scroll_to_row(const std::string& control, int row) = 0;
    virtual bool row_checked(const std::string& control, int row) const = 0;
    virtual void set_row_checked(const std::string& control, int row, bool checked) = 0;

    // Cells: the columns of a column-list row, the cells of an icon-list row. The colour is the
    // text colour of a text cell and the fill of a colour block; the value is a progress bar's
    // position (0..100).
    virtual std::string cell_text(const std::string& control, int row, int cell) const = 0;
    virtual void set_cell_text(const std::string& control, int row, int cell,
                               const std::string& text) = 0;
    virtual std::string cell_picture(const std::string& control, int row, int cell) const = 0;
    virtual void set_cell_picture(const std::string& control, int row, int cell,
                                  const std::string& bytes) = 0;
    virtual void set_cell_color(const std::string& control, int row, int cell, Argb color) = 0;
    virtual void set_cell_value(const std::string& control, int row, int cell, int value) = 0;
    // The checked look of a button cell of an icon list (the ":checked" picture of its skin).
    virtual void set_cell_checked(const std::string& control, int row, int cell, bool checked) = 0;

    // Toolbars: buttons placed left to right with their widths (top to bottom in a bar the window
    // definition makes vertical), each with a title, text colour, data text, enabled and
    // selected state. A click changes no selection; the handler does.
    virtual int insert_button(const std::string& control, const std::string& title, int width,
                              const std::string& data = {}) = 0;
    virtual void delete_buttons(const std::string& control) = 0;
    virtual int button_count(const std::string& control) const = 0;
    virtual std::string button_title(const std::string& control, int button) const = 0;
    virtual void set_button_title(const std::string& control, int button,
                                  const std::string& title) = 0;
    virtual void set_button_width(const std::string& control, int button, int width) = 0;
    virtual void set_button_text_color(const std::string& control, int button, Argb color) = 0;
    virtual bool button_enabled(const std::string& control, int button) const = 0;
    virtual void set_button_enabled(const std::string& control, int button, bool enabled) = 0;
    virtual std::string button_data(const std::string& control, int button) const = 0;
    virtual void set_button_selected(const std::string& control, int button, bool selected) = 0;
    virtual int selected_button(const std::string& control) const = 0; // the first selected

    // Pop-up menus by number, owned by the most recently loaded window. The click handler gets
    // the menu number and the clicked item's index (separators count).
    virtual void create_menu(int menu, const std::vector<MenuItem>& items, const MenuStyle& style,
                             std::function<void(int menu, int item)> on_click) = 0;
    virtual std::string menu_item_title(int menu, int item) const = 0;
    virtual void popup_menu(int menu) = 0; // at the mouse position

    // A copy of the hidden group box `template_control` (same parent, title, skin and size,
    // hidden); returns the copy's unique control name. destroy_control removes any control.
    virtual std::string clone_control(const std::string& template_control) = 0;
    virtual void destroy_control(const std::string& control) = 0;
    // A transient note at the control's top-left corner.
    virtual void show_tip_box(const std::string& control, const TipBox& tip) = 0;

    // Modal message boxes over the most recently loaded window.
    virtual void error_box(const std::string& title, const std::string& text) = 0;
    virtual void info_box(const std::string& title, const std::string& text) = 0;
    virtual bool ask_yes_no(const std::string& title, const std::string& text) = 0;

    // Events. A new handler for the same control and event replaces the old one. Only the
    // user's actions fire selection and value events, never changes made by program.
    virtual void on_click(const std::string& control, std::function<void()> handler) = 0;
    virtual void on_key_up(const std::string& control, std::function<void(int key)> handler) = 0;
    virtual void on_focus(const std::string& control, std::function<void(bool gained)> handler) = 0;
    // State 1 when the mouse enters the control, 0 when it leaves.
    virtual void on_hover(const std::string& control, std::function<void(int state)> handler) = 0;
    // Tab page, combo box index or list row chosen by the user.
    virtual void on_selection_changed(const std::string& control,
                                      std::function<void(int index)> handler) = 0;
    // Slider moved by the user.
    virtual void on_value_changed(const std::string& control,
                                  std::function<void(int value)> handler) = 0;
    // Right button on a list: the row under the mouse is made current first; -1 on empty space.
    virtual void on_right_click(const std::string& control,
                                std::function<void(int row)> handler) = 0;
    virtual void on_row_click(const std::string& control, std::function<void(int row)> handler) = 0;
    virtual void on_row_double_click(const std::string& control,
                                     std::function<void(int row)> handler) = 0;
    // A click on a cell of a column list, or on a button cell of an icon list.
    virtual void on_cell_click(const std::string& control,
                               std::function<void(int row, int cell)> handler) = 0;
    virtual void on_button_click(const std::string& control,
                                 std::function<void(int button)> handler) = 0;
    // The window is about to close (by the user or destroy_window).
    virtual void on_window_closing(const std::string& window, std::function<void()> handler) = 0;
    // Asked when the user closes the window (not destroy_window): false keeps it open.
    virtual void on_close_request(const std::string& window, std::function<bool()> allow) = 0;
};
