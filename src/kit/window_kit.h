#pragma once

#include "kit/control_views.h"
#include "kit/kit_types.h"
#include "kit/row_list_view.h"
#include "kit/toolbar_view.h"

#include <functional>
#include <string>
#include <vector>

// What the program needs of its window kit. Pages and start-up code talk to controls only through
// this interface: they look up a typed view of each control once, by the control's name in the
// window definitions ("按钮_视频解析_解析", ...), so they never see the toolkit underneath.
//
// Threads: every operation may be called from any thread. A call made on a worker thread runs on
// the user-interface thread and returns when it is done; once the user-interface side has ended
// (the program is exiting) such calls do nothing and return empty values. Every event handler
// runs on the user-interface thread.
//
// Operations on a control that does not exist, or that is not of the kind the operation needs,
// do nothing and return empty values.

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

    // Decodes a picture's bytes and scales it to fit `width` × `height`, keeping its proportions,
    // for a row handed over later (ListRow::CellPicture::prepared); null when the bytes are no
    // picture. Unlike the other operations it runs on the calling thread and never waits for the
    // window, so workers prepare their pictures themselves.
    virtual std::shared_ptr<const PreparedPicture> prepare_picture(const std::string& bytes,
                                                                   int width, int height) const = 0;

    // The typed views of named controls, made at the first lookup of a name and kept by the kit
    // as long as it lives. `control` is any control, a window included.
    virtual ControlView& control(const std::string& name) = 0;
    virtual LabelView& label(const std::string& name) = 0;
    virtual EditBoxView& edit_box(const std::string& name) = 0;
    virtual ButtonView& button(const std::string& name) = 0;
    virtual PictureView& picture_box(const std::string& name) = 0;
    virtual GroupBoxView& group_box(const std::string& name) = 0;
    virtual ProgressBarView& progress_bar(const std::string& name) = 0;
    virtual SliderView& slider(const std::string& name) = 0;
    virtual ComboBoxView& combo_box(const std::string& name) = 0;
    virtual TabsView& tabs(const std::string& name) = 0;
    virtual ToolbarView& toolbar(const std::string& name) = 0;
    virtual RowListView& row_list(const std::string& name) = 0;
    virtual ColumnListView& column_list(const std::string& name) = 0;
    virtual IconListView& icon_list(const std::string& name) = 0;
    virtual WindowView& window(const std::string& name) = 0;

    // The named control that has the focus; "" when none has.
    virtual std::string focused_control() const = 0;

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

    // Modal message boxes over the most recently loaded window.
    virtual void error_box(const std::string& title, const std::string& text) = 0;
    virtual void info_box(const std::string& title, const std::string& text) = 0;
    virtual bool ask_yes_no(const std::string& title, const std::string& text) = 0;

    // The window is about to close (by the user or destroy_window).
    virtual void on_window_closing(const std::string& window, std::function<void()> handler) = 0;
    // Asked when the user closes the window (not destroy_window): false keeps it open.
    virtual void on_close_request(const std::string& window, std::function<bool()> allow) = 0;
};
