#pragma once

#include "platform/desktop_preview.h"
#include "platform/screen_preview.h"
#include "services/loader.h"
#include "wallpaper/wallpaper_catalog.h"
#include "wallpaper/wallpaper_history.h"

#include <memory>
#include <string>

class Tips;
class UiKit;
class Workers;

// Where the wallpaper commands keep their files: the downloads, and the copies the desktop reads
// (each a folder ending in "/"; the copies of the last wallpapers set are kept in its folder
// "Recent/").
struct WallpaperFolders
{
    std::string downloads;
    std::string desktop_copies;
};

// What the wallpaper menu does with one wallpaper: the live preview, downloading it into the
// wallpaper folder, making it the desktop wallpaper, opening the folder. Pictures are fetched
// and the desktop is set on worker threads; the outcome reaches the window in one posted call.
// Call everything on the window thread.
class WallpaperActions
{
public:
    WallpaperActions(UiKit& kit, Tips& tips, Workers& workers, WallpaperFolders folders);

    // Fetches the full picture and shows it as the live preview (replacing an open one); a
    // failed fetch shows the preview without a picture. Without an X11 desktop layer the
    // preview is a full-screen window of the program that Esc or a click closes.
    void preview(const Wallpaper& wallpaper);
    void close_preview();
    bool preview_open() const;

    // Shows the downloaded file in the file manager, or downloads it first.
    void download(const Wallpaper& wallpaper);
    // Makes the wallpaper (downloaded first when needed) the desktop wallpaper, stretched.
    void set_as_desktop(const Wallpaper& wallpaper);
    // Makes it the wallpaper of the monitor the main window is on (its centre), the other
    // monitors keeping theirs.
    void set_on_this_monitor(const Wallpaper& wallpaper);
    // Sets the wallpaper set before the last one again, from its kept copy; each step goes one
    // further back.
    void set_previous();
    // The last wallpapers set, shared with the work that sets them.
    std::shared_ptr<WallpaperHistory> history() const { return history_; }
    void open_folder();

    // The file a wallpaper is downloaded to: the last segment of its address, made a safe file
    // name, in the wallpaper folder.
    std::string local_file(const Wallpaper& wallpaper) const;

    // The preview object, for the tests' look at its window.
    const DesktopPreview& desktop_preview() const { return desktop_preview_; }

private:
    void open_preview(const std::string& picture);

    UiKit& kit_;
    Tips& tips_;
    WallpaperFolders folders_;
    DesktopPreview desktop_preview_;
    ScreenPreview screen_preview_;
    std::shared_ptr<WallpaperHistory> history_;
    Loader preview_load_;
    Loader file_work_;
    Loader history_work_;
};
