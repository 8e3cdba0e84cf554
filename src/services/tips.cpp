/*
 * Shows each tip as a fresh clone of a hidden template group box, filled with the text, a success
 * or error icon and a tag "1" or "0". A motion slides it from just above the window down to 10 px
 * from the top. A timer named after the clone then destroys it two seconds later. tip_on_failure
 * holds only a weak reference to self_, so its callbacks do nothing once this object is gone.
 */
#include "services/tips.h"

#include "data/file_paths.h"
#include "kit/window_kit.h"

namespace {

constexpr const char* main_window = "Tarnel";
constexpr const char* tip_template = "分组框_弹出提示";
constexpr int tip_width = 230;
constexpr int tip_height = 60;
constexpr int tip_top = 10;
constexpr int tip_stay_ms = 2000;

} // namespace

Tips::Tips(UiKit& kit, std::string icon_dir) : kit_(kit), icon_dir_(std::move(icon_dir)) {}

void Tips::show(bool success, const std::string& text)
{
    // An empty name means the clone failed; no tip is shown.
    const std::string tip = kit_.clone_control(tip_template);
    if (tip.empty())
        return;
    GroupBoxView& box = kit_.group_box(tip);
    box.set_text(text);
    box.set_picture(
        read_file(icon_dir_ + (success ? "Tips/True.png" : "Tips/Erro.png")).value_or(""));
    box.set_tag(success ? "1" : "0");
    // Centred: a window 800 wide gives 400 - 115 = 285.
    const int left = kit_.window_rect(main_window).width / 2 - tip_width / 2;
    box.set_rect({left, -tip_height, tip_width, tip_height});
    box.set_visible(true);

    MotionTask slide_in;
    // From -60, fully above the window, to 10 in 10 steps 15 ms apart.
    slide_in.from = -tip_height;
    slide_in.to = tip_top;
    slide_in.steps = 10;
    slide_in.interval_ms = 15;
    slide_in.on_step = [&box](int top) {
        box.set_top(top);
        box.redraw();
    };
    // After sliding in the tip stays for a while, then its own one-shot timer removes it.
    slide_in.on_end = [this, tip] {
        // The clone's name in the timer name gives each tip on screen its own timer.
        const std::string timer = "提示计时_" + tip;
        kit_.start_timer(main_window, timer, tip_stay_ms, [this, tip, timer] {
            // Killing the timer inside its own callback makes it fire only once.
            kit_.kill_timer(main_window, timer);
            kit_.destroy_control(tip);
        });
    };
    kit_.start_motion(std::move(slide_in));
}

std::function<void(bool succeeded)> Tips::tip_on_failure(std::string text)
{
    return [tips = std::weak_ptr<Tips*>(self_), text = std::move(text)](bool succeeded) {
        const auto alive = tips.lock();
        if (!succeeded && alive)
            (*alive)->show_failure(text);
    };
}
