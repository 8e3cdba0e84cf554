/*
 * Keeps windows, timers, motions, menus, posted work and message boxes as plain records behind one
 * recursive lock, and makes controls on first lookup through fake. Every method that runs page
 * code copies the handler or queue under the lock and calls it after releasing, so the handler may
 * start or kill timers, destroy windows or post more work while it runs. Windows exist only after
 * load_window. Timers start only on a loaded window and are dropped when that window is destroyed.
 */
#include "support/fake_kit.h"

#include <memory>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

} // namespace

FakeControl& FakeKit::fake(const std::string& name) const
{
    // Every name resolves; the factory makes a control that shares this kit's lock and its
    // focused-name record with every other control.
    return controls_.get(name,
                         [&] { return std::make_unique<FakeControl>(lock_, name, focused_); });
}

bool FakeKit::fire_timer(const std::string& window, const std::string& timer)
{
    // The handler is copied out and run after the lock is released, so a tick that kills or
    // restarts its own timer changes timers_ without touching the copy being called.
    std::function<void()> tick;
    {
        const Lock hold(lock_);
        const auto found = timers_.find({window, timer});
        if (found == timers_.end()) {
            return false;
        }
        tick = found->second.tick;
    }
    // A timer started with an empty handler still counts as running: the call returns true and
    // does nothing.
    if (tick) {
        tick();
    }
    return true;
}

int FakeKit::timer_period(const std::string& window, const std::string& timer) const
{
    const Lock hold(lock_);
    const auto found = timers_.find({window, timer});
    return found == timers_.end() ? 0 : found->second.period_ms;
}

int FakeKit::timer_starts(const std::string& window, const std::string& timer) const
{
    const Lock hold(lock_);
    // Neither kill_timer nor destroy_window clears this count, so it keeps adding up across stops
    // and restarts.
    const auto found = timer_starts_.find({window, timer});
    return found == timer_starts_.end() ? 0 : found->second;
}

void FakeKit::finish_motions()
{
    std::vector<MotionTask> motions;
    {
        const Lock hold(lock_);
        // Swapping empties the queue first, so motions that a step or end handler starts wait for
        // the next call.
        motions.swap(motions_);
    }
    for (const MotionTask& motion : motions) {
        for (int step = 1; step <= motion.steps && motion.on_step; ++step) {
            // Multiplying before dividing keeps the integer steps evenly spread and makes the last
            // step exactly `to`: from 0 to 10 in 3 steps gives 3, 6, 10. A task with no steps, or
            // no step handler, runs only its end.
            motion.on_step(motion.from + (motion.to - motion.from) * step / motion.steps);
        }
        if (motion.on_end) {
            motion.on_end();
        }
    }
}

void FakeKit::click_menu(int menu, int item)
{
    std::function<void(int, int)> on_click;
    {
        const Lock hold(lock_);
        const auto found = menus_.find(menu);
        if (found != menus_.end()) {
            on_click = found->second.on_click;
        }
    }
    if (on_click) {
        on_click(menu, item);
    }
}

std::vector<int> FakeKit::popped_menus() const
{
    const Lock hold(lock_);
    return popped_;
}

bool FakeKit::close_window(const std::string& window)
{
    std::function<bool()> allow;
    {
        const Lock hold(lock_);
        const auto found = windows_.find(window);
        if (found == windows_.end()) {
            return false;
        }
        allow = found->second.close_request;
    }
    // With no close_request handler the close is allowed; a refusal leaves the window and its
    // timers as they were.
    if (allow && !allow()) {
        return false;
    }
    // destroy_window looks the window up again, so if close_request already destroyed it this does
    // nothing, yet true is still returned.
    destroy_window(window);
    return true;
}

std::vector<FakeKit::Message> FakeKit::messages() const
{
    const Lock hold(lock_);
    return messages_;
}

void FakeKit::answer_yes_no(bool yes)
{
    const Lock hold(lock_);
    yes_ = yes;
}

bool FakeKit::load_window(const std::string& window)
{
    const Lock hold(lock_);
    // try_emplace keeps the handlers of a window that is loaded again.
    windows_.try_emplace(window);
    return true;
}

// The closing handler runs, then the window's timers stop.
void FakeKit::destroy_window(const std::string& window)
{
    std::function<void()> closing;
    {
        const Lock hold(lock_);
        const auto found = windows_.find(window);
        if (found == windows_.end()) {
            return;
        }
        closing = found->second.closing;
    }
    // The closing handler runs while the window is still listed, so it may still start timers
    // there; those timers are removed together with the window just below.
    if (closing) {
        closing();
    }
    const Lock hold(lock_);
    windows_.erase(window);
    std::erase_if(timers_, [&](const auto& timer) { return timer.first.first == window; });
}

bool FakeKit::window_exists(const std::string& window) const
{
    const Lock hold(lock_);
    return windows_.count(window) != 0;
}

KitRect FakeKit::window_rect(const std::string& window) const
{
    // A window's rectangle is that of the control with the same name; an unloaded window gives an
    // empty rect without making a control.
    return window_exists(window) ? fake(window).rect() : KitRect{};
}

void FakeKit::play_window_animation(const std::string&, const WindowAnimation&) {}

void FakeKit::start_timer(const std::string& window, const std::string& timer, int period_ms,
                          std::function<void()> tick)
{
    const Lock hold(lock_);
    // A zero or negative period, or an unloaded window, stops any timer under that key instead of
    // starting one, and is not counted as a start.
    if (period_ms <= 0 || windows_.count(window) == 0) {
        timers_.erase({window, timer});
        return;
    }
    timers_[{window, timer}] = {period_ms, std::move(tick)};
    ++timer_starts_[{window, timer}];
}

void FakeKit::kill_timer(const std::string& window, const std::string& timer)
{
    const Lock hold(lock_);
    timers_.erase({window, timer});
}

void FakeKit::start_motion(MotionTask task)
{
    const Lock hold(lock_);
    motions_.push_back(std::move(task));
}

void FakeKit::wait_pumping(int) {}

void FakeKit::process_events() {}

void FakeKit::post(std::function<void()> work)
{
    const Lock hold(lock_);
    posted_.push_back(std::move(work));
}

int FakeKit::run_posted()
{
    std::vector<std::function<void()>> due;
    {
        const Lock hold(lock_);
        // Work posted while this batch runs waits for the next call, and the return counts only
        // this batch.
        due.swap(posted_);
    }
    for (auto& work : due)
        work();
    return static_cast<int>(due.size());
}

std::string FakeKit::focused_control() const
{
    const Lock hold(lock_);
    return focused_;
}

void FakeKit::create_menu(int menu, const std::vector<MenuItem>& items, const MenuStyle&,
                          std::function<void(int menu, int item)> on_click)
{
    const Lock hold(lock_);
    menus_[menu] = {items, std::move(on_click)};
}

std::string FakeKit::menu_item_title(int menu, int item) const
{
    const Lock hold(lock_);
    const auto found = menus_.find(menu);
    if (found == menus_.end() || item < 0 ||
        static_cast<std::size_t>(item) >= found->second.items.size()) {
        return {};
    }
    return found->second.items[static_cast<std::size_t>(item)].title;
}

void FakeKit::popup_menu(int menu)
{
    const Lock hold(lock_);
    popped_.push_back(menu);
}

// A copy starts hidden with the template's title.
std::string FakeKit::clone_control(const std::string& template_control)
{
    std::string name;
    {
        const Lock hold(lock_);
        // One counter serves every template, so cloning "a" and then "b" gives "a_copy1" and then
        // "b_copy2".
        name = template_control + "_copy" + std::to_string(++clones_);
    }
    FakeControl& copy = fake(name);
    copy.set_text(fake(template_control).text());
    copy.set_visible(false);
    return name;
}

void FakeKit::destroy_control(const std::string& control)
{
    fake(control).destroy();
}

void FakeKit::error_box(const std::string& title, const std::string& text)
{
    const Lock hold(lock_);
    messages_.push_back({"error", title, text});
}

void FakeKit::info_box(const std::string& title, const std::string& text)
{
    const Lock hold(lock_);
    messages_.push_back({"info", title, text});
}

bool FakeKit::ask_yes_no(const std::string& title, const std::string& text)
{
    const Lock hold(lock_);
    messages_.push_back({"ask", title, text});
    // The question is recorded before the preset answer is given, so a test can check what was
    // asked.
    return yes_;
}

void FakeKit::on_window_closing(const std::string& window, std::function<void()> handler)
{
    const Lock hold(lock_);
    if (const auto found = windows_.find(window); found != windows_.end()) {
        found->second.closing = std::move(handler);
    }
}

void FakeKit::on_close_request(const std::string& window, std::function<bool()> allow)
{
    const Lock hold(lock_);
    if (const auto found = windows_.find(window); found != windows_.end()) {
        found->second.close_request = std::move(allow);
    }
}
