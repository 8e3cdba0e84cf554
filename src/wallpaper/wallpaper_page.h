#pragma once

#include "services/loader.h"
#include "wallpaper/rotation_controls.h"
#include "wallpaper/wallpaper_actions.h"
#include "wallpaper/wallpaper_catalog.h"
#include "wallpaper/wallpaper_rotation.h"
#include "wallpaper/wallpaper_view.h"

#include <functional>
#include <string>
#include <vector>

class MenuCommands;
class RotationView;
class Tips;
class UiKit;
class Workers;

// What a page load hands to the window at its end: how many wallpapers the catalogue gave (0
// when it gave none, unread_wallpaper_list when no list could be read; the grid then kept its
// page), and whether a request of the load could not reach its host.
struct WallpaperPageLoad
{
    int found = 0;
    bool unreached = false;
};

// What a page load hands to the window while it runs, step by step; each step runs on the window
// thread, and none once the load has been stopped.
struct WallpaperLoadSteps
{
    // The load asks the catalogue for its list.
    std::function<void()> reading;
    // The list came: the page's wallpapers, in the grid's order.
    std::function<void(std::vector<Wallpaper> listed)> listed;
    // The tile of wallpaper `index` (from 0), in order.
    std::function<void(int index, WallpaperTile tile)> tile;
    // The thumbnail of tile `index`, when one came.
    std::function<void(int index, std::string thumbnail)> thumbnail;
};

// What a category load hands to the window: the categories, and whether the catalogue could not
// be reached.
struct CategoryLoad
{
    std::vector<WallpaperCategory> categories;
    bool unreached = false;
};

// The wallpaper page: the catalogue as a grid of 27 thumbnails a page, the newest wallpapers or
// those of the category chosen in the box, shown through its WallpaperView, with the rotation's
// controls (a RotationView). Each page is loaded on the wallpaper catalogue's queue, tile by tile
// with a progress text; the grid's pop-up menu previews, downloads and sets the chosen wallpaper
// and moves between pages. The page keeps the categories, the chosen category, the page reached
// and its wallpapers itself.
class WallpaperPage
{
public:
    // Sets up the grid's pop-up menu and registers the page's event handlers; the rotation keeps
    // its settings in the INI file `rotation_settings`.
    WallpaperPage(WallpaperView& view, RotationView& rotation_view, UiKit& kit, Tips& tips,
                  Workers& workers, const WallpaperCatalog& catalog, MenuCommands& menus,
                  WallpaperFolders folders, std::string rotation_settings = {});

    // The navigation's visit of the page: the categories are fetched into the box while it holds
    // none of them yet (on a worker); the box keeps the category the grid shows.
    void visit();
    // Loads the page at the current start on a worker; a load still running is stopped. A list
    // that cannot be read says so in the status text and in a tip.
    void start_load();
    // The same, for the first page loaded in the background when the window opens: the user has
    // not asked for it yet, so a failure shows only in the status text.
    void preload();
    // The menu's paging: back one page when there is one (else nothing), forward one page.
    void previous_page();
    void next_page();

    // The catalogue offset of the page shown: 1 for the first page, in steps of 27.
    int start() const { return start_; }
    const std::vector<Wallpaper>& wallpapers() const { return wallpapers_; }
    // Whether the categories are being fetched for the box.
    bool categories_loading() const { return categories_loading_; }
    WallpaperActions& actions() { return actions_; }
    WallpaperRotation& rotation() { return rotation_; }

private:
    void create_menu(MenuCommands& menus);
    void show_categories(CategoryLoad load);
    void choose_category(int entry);
    void request_menu(int tile);
    void begin_load(bool tell_failure);
    // The steps of a page load, applied to the grid and the page's wallpapers.
    WallpaperLoadSteps load_steps();
    void finish_load(WallpaperPageLoad load, bool tell_failure);
    // The wallpaper of the grid's current tile; null when none is current.
    const Wallpaper* selected() const;
    std::string page_text() const;

    WallpaperView& view_;
    MenuCommands& menus_;
    Tips& tips_;
    const WallpaperCatalog& catalog_;
    WallpaperActions actions_;
    WallpaperRotation rotation_;
    RotationControls rotation_controls_;
    int start_ = 1;
    std::vector<Wallpaper> wallpapers_;
    std::vector<WallpaperCategory> categories_;
    // The catalogue category of the box's chosen entry; -1 for the newest wallpapers.
    int category_ = -1;
    // The grid's current tile; -1 when none is current.
    int chosen_ = -1;
    bool categories_loading_ = false;
    Loader page_load_;
    Loader category_load_;
};
