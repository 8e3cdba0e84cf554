/*
 * Runs the small start-up window on the window thread. open loads and animates it, sets the
 * program's paths, creates the directories, clears downloads no saved task row needs, shows the
 * version picture and starts a timer. When the timer fires, run_stages kills the timer, animates
 * dots, loads the two home lists and runs the resource update, reporting each step in the status
 * label. It then opens the main window and destroys this one. Every status change goes through
 * let_window_answer so the window keeps handling events between blocking steps.
 */
#include "app/startup_window.h"

#include "app/application.h"
#include "app/leftover_downloads.h"
#include "download/download_task_store.h"
#include "home/home_content.h"
#include "home/picture_cache.h"
#include "home/resource_update.h"
#include "kit/window_kit.h"

namespace {

constexpr const char* window_name = "Initialize";
constexpr const char* status_label = "标签_状态";
constexpr const char* version_picture_box = "图片框_版本图";
constexpr const char* stage_timer = "时钟1";
// Half a second passes before the stages run, so the window can appear first.
constexpr int stage_delay_ms = 500;
// Thirty passes with a 100 ms wait each give about three seconds of dots before the stages start.
constexpr int dot_passes = 30;
constexpr int dot_interval_ms = 100;
// The dots are cleared once their count passes 10: pass 11 shows eleven dots, and pass 12 starts
// again with one.
constexpr std::size_t max_dots = 10;

} // namespace

StartupWindow::StartupWindow(Application& app)
    : app_(app), status_(app.kit().label(status_label)),
      version_picture_(app.kit().picture_box(version_picture_box))
{}

void StartupWindow::open()
{
    UiKit& kit = app_.kit();
    kit.load_window(window_name);
    kit.play_window_animation(window_name, WindowAnimation{.duration_ms = 1000,
                                                           .style = 1,
                                                           .easing = 19,
                                                           .offset = -300,
                                                           .start_alpha = 70,
                                                           .fade = true,
                                                           .slide = true,
                                                           .reverse = false});
    // The paths must be set first, since every following step reads app_.paths().
    app_.set_paths(make_app_paths(app_.run_dir()));
    create_app_directories(app_.paths());
    // Files a task row of the last run still needs stay for the download list to go on with.
    remove_leftover_downloads(app_.paths(),
                              read_download_tasks(download_task_file(app_.paths().config_dir)));
    // The picture is kept on the application as well as shown here.
    app_.set_version_picture(version_picture(app_.content(), app_.run_dir()));
    version_picture_.set_picture(app_.version_picture());
    kit.start_timer(window_name, stage_timer, stage_delay_ms, [this] { run_stages(); });
}

void StartupWindow::run_stages()
{
    UiKit& kit = app_.kit();
    // The stages run once: the timer is stopped before anything else.
    kit.kill_timer(window_name, stage_timer);
    animate_dots();

    const auto show_status = [this](const std::string& text) {
        status_.set_text(text);
        let_window_answer();
    };
    const std::string picture_folder = home_picture_folder(app_.run_dir());
    // Both home lists use the same picture folder; the carousel loads before the picture-text
    // list.
    auto carousel = run_home_stage(HomeList::Carousel, app_.content(), picture_folder, show_status);
    auto picture_text =
        run_home_stage(HomeList::PictureText, app_.content(), picture_folder, show_status);
    app_.set_home_items(std::move(carousel), std::move(picture_text));
    show_status("正在加载资源更新");
    // The resource update reports through the same status callback, so its texts appear in the
    // label.
    run_resource_update(app_.content(), show_status, app_.run_dir());

    // The main window opens before this one goes, so the program never has no window.
    app_.open_main_window();
    kit.destroy_window(window_name);
}

void StartupWindow::animate_dots()
{
    std::string dots;
    for (int pass = 0; pass < dot_passes; ++pass) {
        let_window_answer();
        dots += '.';
        status_.set_text("正在初始化程序" + dots);
        if (dots.size() > max_dots)
            dots.clear();
        let_window_answer(dot_interval_ms);
    }
}

void StartupWindow::let_window_answer(int wait_ms)
{
    if (wait_ms > 0)
        app_.kit().wait_pumping(wait_ms);
    else
        app_.kit().process_events();
}
