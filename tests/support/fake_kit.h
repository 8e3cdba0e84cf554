#pragma once

#include "kit/named_views.h"
#include "kit/window_kit.h"
#include "support/fake_control.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// A window kit without Qt, for testing page logic alone: controls are records made at their first
// lookup (every name exists), windows are names, timers and menus wait for the test to fire them,
// message boxes are recorded and answered as the test says, posted work waits for the test to run
// it. Nothing is drawn and nothing waits: wait_pumping and process_events return at once.
// Handlers run on the thread of the test's call.
class FakeKit : public UiKit
{
public:
    struct Message
    {
        std::string kind; // "error", "info" or "ask"
        std::string title;
        std::string text;
    };

    // The control of that name, to act on it as the user and read what the page left there.
    FakeControl& fake(const std::string& name) const;

    // Runs a timer's handler once, as its period ending would; false when it is not running.
    bool fire_timer(const std::string& window, const std::string& timer);
    // The period of a running timer; 0 when it is not running.
    int timer_period(const std::string& window, const std::string& timer) const;
    // How often the timer has been started (or restarted) so far.
    int timer_starts(const std::string& window, const std::string& timer) const;
    // Runs every step of the motions started so far, then their ends.
    void finish_motions();
    // Runs the work posted so far, in order, as the event loop would; returns how much ran.
    int run_posted();
    // Clicks an item of a menu the page made.
    void click_menu(int menu, int item);
    std::vector<int> popped_menus() const;
    // The user closes a window: the page may refuse; else its closing handler runs.
    bool close_window(const std::string& window);
    std::vector<Message> messages() const;
    // The answer ask_yes_no gives from now on (no by default).
    void answer_yes_no(bool yes);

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
    // Nothing is drawn, so nothing is prepared: rows keep only their picture bytes.
    std::shared_ptr<const PreparedPicture> prepare_picture(const std::string&, int,
                                                           int) const override
    {
        return nullptr;
    }

    ControlView& control(const std::string& name) override { return fake(name); }
    LabelView& label(const std::string& name) override { return fake(name); }
    EditBoxView& edit_box(const std::string& name) override { return fake(name); }
    ButtonView& button(const std::string& name) override { return fake(name); }
    PictureView& picture_box(const std::string& name) override { return fake(name); }
    GroupBoxView& group_box(const std::string& name) override { return fake(name); }
    ProgressBarView& progress_bar(const std::string& name) override { return fake(name); }
    SliderView& slider(const std::string& name) override { return fake(name); }
    ComboBoxView& combo_box(const std::string& name) override { return fake(name); }
    TabsView& tabs(const std::string& name) override { return fake(name); }
    ToolbarView& toolbar(const std::string& name) override { return fake(name); }
    RowListView& row_list(const std::string& name) override { return fake(name); }
    ColumnListView& column_list(const std::string& name) override { return fake(name); }
    IconListView& icon_list(const std::string& name) override { return fake(name); }
    WindowView& window(const std::string& name) override { return fake(name); }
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

private:
    struct Window
    {
        std::function<void()> closing;
        std::function<bool()> close_request;
    };
    struct Menu
    {
        std::vector<MenuItem> items;
        std::function<void(int, int)> on_click;
    };
    using TimerKey = std::pair<std::string, std::string>;
    struct Timer
    {
        int period_ms = 0;
        std::function<void()> tick;
    };

    mutable std::recursive_mutex lock_;
    mutable std::string focused_;
    mutable NamedViews<FakeControl> controls_;
    std::map<std::string, Window> windows_;
    std::map<TimerKey, Timer> timers_;
    std::map<TimerKey, int> timer_starts_;
    std::vector<MotionTask> motions_;
    std::vector<std::function<void()>> posted_;
    std::map<int, Menu> menus_;
    std::vector<int> popped_;
    std::vector<Message> messages_;
    bool yes_ = false;
    int clones_ = 0;
};
