#pragma once

#include "services/loader.h"
#include "wallpaper/wallpaper_actions.h"
#include "wallpaper/wallpaper_catalog.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class Tips;
class UiKit;
class Workers;

// The shortest and longest time between two changes, in minutes.
inline constexpr int shortest_rotation_minutes = 5;
inline constexpr int longest_rotation_minutes = 1440;

// What "自动更换壁纸" keeps in the settings: whether it is on, every how many minutes it changes
// the wallpaper, and where in which category it is: the catalogue offset (1 for the first
// wallpaper) of the next wallpaper to set.
struct RotationSettings
{
    bool enabled = false;
    int interval_minutes = 30;
    int category = -1;
    int position = 1;

    bool operator==(const RotationSettings&) const = default;
};

// The settings in the INI file at `path`; the defaults for what it lacks, the interval held
// within its bounds.
RotationSettings read_rotation_settings(const std::string& path);
void write_rotation_settings(const std::string& path, const RotationSettings& settings);

// What one change of the wallpaper came to: whether the catalogue's list could be read, whether
// the wallpaper was set, and the offset of the next one.
struct RotationChange
{
    bool listed = false;
    bool set = false;
    int next_position = 1;
};

// The wallpaper that changes by itself: every interval it sets the next wallpaper of its category
// in catalogue order (downloaded into the wallpaper folder first), starting again at the first
// after the last; each wallpaper set joins the last ones set (`history`). A wallpaper that fails to
// download or set is skipped with a tip, never tried again in a loop; a list that cannot be read is
// tried again at the next interval. At most one change is under way at a time. The position is kept
// in the settings after each change, so a restart resumes at the next wallpaper. The time comes
// from `now`, so tests can drive it; tick() is called by a timer of the program's window (it runs
// while the window is hidden too). Call everything on the window thread.
class WallpaperRotation
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    WallpaperRotation(UiKit& kit, Tips& tips, Workers& workers, const WallpaperCatalog& catalog,
                      WallpaperFolders folders, std::shared_ptr<WallpaperHistory> history,
                      std::string settings_path, Clock now);

    const RotationSettings& settings() const { return settings_; }
    // Turns the rotation on (the first change comes one interval from now) or off.
    void set_enabled(bool enabled);
    // The interval in minutes, held within its bounds; the next change comes one interval from
    // now. Returns the interval kept.
    int set_interval(int minutes);
    // The category the wallpapers come from; a new one starts at its first wallpaper.
    void set_category(int category);

    // Starts the next change when one is due and none is under way.
    void tick();
    bool changing() const { return changing_; }

private:
    void restart_interval();
    void finish(RotationChange change);
    void save() const;

    Tips& tips_;
    const WallpaperCatalog& catalog_;
    WallpaperFolders folders_;
    std::shared_ptr<WallpaperHistory> history_;
    std::string settings_path_;
    Clock now_;
    RotationSettings settings_;
    std::chrono::steady_clock::time_point next_change_;
    bool changing_ = false;
    Loader change_load_;
};
