/*
 * Carries out the wallpaper menu's commands on one wallpaper. Work that touches the network or the
 * desktop goes to one of three Loaders as a lambda that holds copies taken on the window thread,
 * with a second lambda that shows the outcome. The shared WallpaperHistory records each wallpaper
 * set as the desktop wallpaper, and set_previous walks back through it.
 */
#include "wallpaper/wallpaper_actions.h"

#include "data/file_paths.h"
#include "kit/window_kit.h"
#include "platform/desktop_wallpaper.h"
#include "platform/picture_check.h"
#include "platform/shell.h"
#include "platform/show_in_folder.h"
#include "services/tips.h"
#include "wallpaper/wallpaper_picture.h"

#include <filesystem>

namespace {

constexpr const char* main_window = "Tarnel";
// The placement "设定当前壁纸" and "设为此显示器壁纸" ask for: stretched over the monitor.
constexpr int set_style = 2;

// Uses the error_code overload, so a missing or unreadable path gives false instead of throwing.
bool file_exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Fetches the picture at `address` into `target` unless the file is there already; true when
// the file is there afterwards. A failed fetch writes nothing.
bool ensure_downloaded(const std::string& address, const std::string& target,
                       const std::stop_token& stop)
{
    // Short-circuits: an existing file counts as downloaded without a fetch, which also lets a
    // repeated set reuse an earlier download.
    return file_exists(target) || fetch_wallpaper_file(address, target, stop);
}

// What "上一张壁纸" came to.
enum class PreviousSet { Set, Failed, None };

} // namespace

// The history folder is joined onto desktop_copies, which ends in "/" for the path to form. It is
// a shared_ptr so that worker lambdas can hold it by value.
WallpaperActions::WallpaperActions(UiKit& kit, Tips& tips, Workers& workers,
                                   WallpaperFolders folders)
    : kit_(kit), tips_(tips), folders_(std::move(folders)),
      history_(std::make_shared<WallpaperHistory>(folders_.desktop_copies + "Recent/")),
      preview_load_(workers, kit, WorkService::WallpaperCatalog),
      file_work_(workers, kit, WorkService::WallpaperCatalog),
      history_work_(workers, kit, WorkService::WallpaperCatalog)
{}

std::string WallpaperActions::local_file(const Wallpaper& wallpaper) const
{
    return wallpaper_file(folders_.downloads, wallpaper);
}

void WallpaperActions::preview(const Wallpaper& wallpaper)
{
    // The address is copied into the lambda so the worker does not depend on the caller's
    // Wallpaper. The fetch is capped at wallpaper_byte_limit and ends on the run's stop token.
    preview_load_.start(
        [address = wallpaper.url](const LoadRun& run) {
            return fetch_wallpaper_picture(address, wallpaper_byte_limit, run.stop());
        },
        [this](std::string picture) { open_preview(picture); });
}

void WallpaperActions::open_preview(const std::string& picture)
{
    // Closing first makes a second preview replace the first, and a failed fetch still removes the
    // old one.
    close_preview();
    // A picture that did not arrive, or is no picture, has nothing to show.
    if (!is_picture(picture)) {
        tips_.show_failure("壁纸预览失败");
        return;
    }
    const KitRect main = kit_.window_rect(main_window);
    // The main window's centre picks the monitor: a window at left 100 with width 800 gives x =
    // 500.
    const int x = main.left + main.width / 2;
    const int y = main.top + main.height / 2;
    if (desktop_preview_.open(picture, x, y))
        return;
    // Without an X11 desktop layer the preview is a window of the program over the screen.
    screen_preview_.open(picture, x, y);
    tips_.show_success("按 Esc 或单击关闭预览");
}

void WallpaperActions::close_preview()
{
    desktop_preview_.close();
    screen_preview_.close();
}

bool WallpaperActions::preview_open() const
{
    return desktop_preview_.is_open() || screen_preview_.is_open();
}

void WallpaperActions::download(const Wallpaper& wallpaper)
{
    const std::string target = local_file(wallpaper);
    if (file_exists(target)) {
        show_in_folder(target, tips_.tip_on_failure(folder_open_failed_text));
        return;
    }
    file_work_.start(
        [address = wallpaper.url, target](const LoadRun& run) {
            return ensure_downloaded(address, target, run.stop());
        },
        [this](bool written) { tips_.show_outcome(written, "壁纸下载成功", "壁纸下载失败"); });
}

void WallpaperActions::set_as_desktop(const Wallpaper& wallpaper)
{
    close_preview();
    // The target and the copies folder are worked out here on the window thread. The worker
    // downloads when needed, sets the desktop and, only on success, adds the file to the history.
    file_work_.start(
        [address = wallpaper.url, target = local_file(wallpaper), copies = folders_.desktop_copies,
         history = history_](const LoadRun& run) {
            const bool set = ensure_downloaded(address, target, run.stop()) &&
                             set_desktop_wallpaper(target, set_style, copies);
            if (set)
                history->remember(target);
            return set;
        },
        [this](bool set) {
            tips_.show_outcome(set, "壁纸设置成功", "壁纸设置失败");
            close_preview();
        });
}

void WallpaperActions::set_on_this_monitor(const Wallpaper& wallpaper)
{
    close_preview();
    // The centre is taken now, so moving the window after the click does not change the monitor.
    const KitRect main = kit_.window_rect(main_window);
    file_work_.start(
        [address = wallpaper.url, target = local_file(wallpaper), copies = folders_.desktop_copies,
         x = main.left + main.width / 2, y = main.top + main.height / 2](const LoadRun& run) {
            return ensure_downloaded(address, target, run.stop()) &&
                   set_monitor_wallpaper(target, set_style, copies, x, y);
        },
        [this](bool set) { tips_.show_outcome(set, "壁纸设置成功", "壁纸设置失败"); });
}

void WallpaperActions::set_previous()
{
    close_preview();
    history_work_.start(
        [history = history_, copies = folders_.desktop_copies](const LoadRun&) {
            // Copies come oldest first, so the second to last is the one before the current
            // wallpaper. With a, b, c kept, b is set and c is forgotten, and the next call sets a.
            const std::vector<std::string> kept = history->copies();
            if (kept.size() < 2)
                return PreviousSet::None;
            if (!set_desktop_wallpaper(kept[kept.size() - 2], set_style, copies))
                return PreviousSet::Failed;
            history->forget(kept.back());
            return PreviousSet::Set;
        },
        [this](PreviousSet outcome) {
            if (outcome == PreviousSet::None)
                tips_.show_failure("没有上一张壁纸");
            else
                tips_.show_outcome(outcome == PreviousSet::Set, "壁纸设置成功", "壁纸设置失败");
        });
}

void WallpaperActions::open_folder()
{
    shell_open(folders_.downloads, tips_.tip_on_failure(folder_open_failed_text));
}
