/*
 * Runs the automatic wallpaper rotation. Its settings are read and written as INI keys. On each
 * due tick, a copied ChangeRequest goes to a worker, which finds the wallpaper at the saved
 * position, downloads it if it is absent, sets it and records it in the history. finish() then
 * takes the worker's RotationChange, restarts the interval, stores the next position and shows a
 * tip on failure. changing_ keeps ticks from starting a second change while one is under way, and
 * next_change_ is measured from the injected clock.
 */
#include "wallpaper/wallpaper_rotation.h"

#include "data/file_paths.h"
#include "platform/desktop_wallpaper.h"
#include "platform/ini_file.h"
#include "services/tips.h"
#include "wallpaper/wallpaper_picture.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr const char* enabled_key = "Rotation/enabled";
constexpr const char* interval_key = "Rotation/interval";
constexpr const char* category_key = "Rotation/category";
constexpr const char* position_key = "Rotation/position";

// The placement of a rotated wallpaper: stretched, as "设定当前壁纸" sets it.
constexpr int rotation_style = 2;
// Selects the catalogue's latest list rather than a category; it matches the default category of
// RotationSettings.
constexpr int latest_category = -1;

constexpr const char* skipped_text = "壁纸设置失败，已跳过";
constexpr const char* unread_text = "壁纸列表读取失败";

// std::stoi reads a leading number and throws on text that starts with none or overflows int; both
// cases fall back to `otherwise`, so "abc" gives the default while "45min" gives 45.
int read_number(const std::string& path, const char* key, int otherwise)
{
    const std::string text = read_ini_value(path, key);
    try {
        return text.empty() ? otherwise : std::stoi(text);
    } catch (const std::exception&) {
        return otherwise;
    }
}

// For example, 2 becomes 5 and 2000 becomes 1440.
int bounded_interval(int minutes)
{
    return std::clamp(minutes, shortest_rotation_minutes, longest_rotation_minutes);
}

// One change, taken by value on the window thread.
struct ChangeRequest
{
    WallpaperCatalog catalog;
    int category = latest_category;
    int position = 1;
    WallpaperFolders folders;
    std::shared_ptr<WallpaperHistory> history;
};

// The wallpaper at catalogue offset `position` of the category; false when the list could not be
// read. Past the last wallpaper `position` starts again at the first.
bool wallpaper_at(const WallpaperCatalog& catalog, int category, int& position,
                  std::vector<Wallpaper>& found)
{
    // Both the first read and the retry below go through this choice, so they make the same kind
    // of query.
    const auto read = [&] {
        return category == latest_category ? catalog.latest(position, 1, found)
                                           : catalog.by_category(category, position, 1, found);
    };
    int count = read();
    // A read past the end (say position 21 of 20 wallpapers) gives nothing, so it is tried once
    // more at 1 and the rotation wraps. At position 1 an empty result is final and counts as an
    // unreadable list.
    if (count == 0 && position > 1) {
        position = 1;
        count = read();
    }
    return count > 0;
}

// Runs on a worker: reads the wallpaper, downloads it unless it is there, sets it.
RotationChange change_wallpaper(const ChangeRequest& request, const LoadRun& run)
{
    // The copy carries the worker's stop token, so the catalogue reads end with the run.
    const WallpaperCatalog catalog = request.catalog.with_stop(run.stop());
    RotationChange change;
    int position = request.position;
    std::vector<Wallpaper> found;
    change.listed = wallpaper_at(catalog, request.category, position, found);
    // A list that was read moves past the wallpaper found, even if setting it fails below, so a
    // bad wallpaper is skipped. A list that was not read keeps the old position for the next try.
    // After the wrap above, position is 1 and the next position is 2.
    change.next_position = change.listed ? position + 1 : request.position;
    if (!change.listed)
        return change;
    const std::string file = wallpaper_file(request.folders.downloads, found.front());
    std::error_code error;
    // A file already in the downloads folder is used as it is; the error_code overload turns a
    // failing check into false instead of an exception. Only when the file is absent is the folder
    // made and the picture fetched.
    const bool downloaded = std::filesystem::is_regular_file(file, error) ||
                            (ensure_directory(request.folders.downloads) &&
                             fetch_wallpaper_file(found.front().url, file, run.stop()));
    if (downloaded && set_desktop_wallpaper(file, rotation_style, request.folders.desktop_copies)) {
        change.set = true;
        // Only a wallpaper that was actually set joins the history.
        request.history->remember(file);
    }
    return change;
}

} // namespace

RotationSettings read_rotation_settings(const std::string& path)
{
    RotationSettings settings;
    settings.enabled = read_ini_value(path, enabled_key) == "1";
    settings.interval_minutes =
        bounded_interval(read_number(path, interval_key, settings.interval_minutes));
    settings.category = read_number(path, category_key, settings.category);
    // A stored offset below 1 becomes 1, the first wallpaper.
    settings.position = std::max(1, read_number(path, position_key, settings.position));
    return settings;
}

void write_rotation_settings(const std::string& path, const RotationSettings& settings)
{
    write_ini_value(path, enabled_key, settings.enabled ? "1" : "0");
    write_ini_value(path, interval_key, std::to_string(settings.interval_minutes));
    write_ini_value(path, category_key, std::to_string(settings.category));
    write_ini_value(path, position_key, std::to_string(settings.position));
}

WallpaperRotation::WallpaperRotation(UiKit& kit, Tips& tips, Workers& workers,
                                     const WallpaperCatalog& catalog, WallpaperFolders folders,
                                     std::shared_ptr<WallpaperHistory> history,
                                     std::string settings_path, Clock now)
    : tips_(tips), catalog_(catalog), folders_(std::move(folders)), history_(std::move(history)),
      settings_path_(std::move(settings_path)), now_(std::move(now)),
      settings_(read_rotation_settings(settings_path_)),
      change_load_(workers, kit, WorkService::WallpaperCatalog)
{
    // Even when the rotation is on at start-up, the first change waits one full interval.
    restart_interval();
}

void WallpaperRotation::set_enabled(bool enabled)
{
    settings_.enabled = enabled;
    restart_interval();
    save();
}

int WallpaperRotation::set_interval(int minutes)
{
    settings_.interval_minutes = bounded_interval(minutes);
    restart_interval();
    save();
    return settings_.interval_minutes;
}

void WallpaperRotation::set_category(int category)
{
    // Choosing the current category again keeps its position instead of starting over.
    if (category == settings_.category)
        return;
    settings_.category = category;
    // The interval is not restarted, so the next change comes at the time already set, from the
    // new category.
    settings_.position = 1;
    save();
}

void WallpaperRotation::tick()
{
    if (!settings_.enabled || changing_ || now_() < next_change_)
        return;
    changing_ = true;
    // The request is built now and captured by value, so the worker sees the category, position
    // and folders as they were when the change started.
    change_load_.start([request = ChangeRequest{catalog_.for_action(), settings_.category,
                                                settings_.position, folders_, history_}](
                           const LoadRun& run) { return change_wallpaper(request, run); },
                       [this](RotationChange change) { finish(std::move(change)); });
}

void WallpaperRotation::finish(RotationChange change)
{
    changing_ = false;
    // The interval counts from the end of the change, so a slow download does not shorten the wait
    // before the next one.
    restart_interval();
    settings_.position = change.next_position;
    save();
    // An unread list only shows a tip; its position was kept, so the same wallpaper is tried at
    // the next interval.
    if (!change.listed)
        tips_.show_failure(unread_text);
    else if (!change.set)
        tips_.show_failure(skipped_text);
}

void WallpaperRotation::restart_interval()
{
    next_change_ = now_() + std::chrono::minutes(settings_.interval_minutes);
}

void WallpaperRotation::save() const
{
    write_rotation_settings(settings_path_, settings_);
}
