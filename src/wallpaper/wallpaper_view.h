#pragma once

#include "wallpaper/wallpaper_catalog.h"

#include <functional>
#include <string>
#include <vector>

// The size of a tile's thumbnail: the worker scales each picture to it, the grid draws it there.
inline constexpr int wallpaper_thumbnail_width = 240;
inline constexpr int wallpaper_thumbnail_height = 170;

// One tile of the wallpaper grid: the wallpaper's resolution, and its thumbnail, a picture already
// scaled to the thumbnail size on the worker (empty while it has none).
struct WallpaperTile
{
    std::string resolution;
    std::string thumbnail;

    bool operator==(const WallpaperTile&) const = default;
};

// What the wallpaper page shows: the category box (its first entry, "最新壁纸", comes with the
// window; the catalogue's categories follow it), the grid of wallpaper tiles and the status text
// below it, and what the user does there. Tiles and box entries count from 0.
class WallpaperView
{
public:
    virtual ~WallpaperView() = default;

    // Appends the categories to the box after its first entry.
    virtual void show_categories(const std::vector<WallpaperCategory>& categories) = 0;
    // The box may be used or not (not while a page loads).
    virtual void enable_categories(bool enabled) = 0;
    virtual void show_status(const std::string& text) = 0;
    // The grid shows these tiles in place of those it showed.
    virtual void show_wallpapers(std::vector<WallpaperTile> tiles) = 0;
    // The grid shows these tiles after those it shows.
    virtual void append_wallpapers(std::vector<WallpaperTile> tiles) = 0;
    // Tile `tile` shows this thumbnail.
    virtual void show_thumbnail(int tile, std::string thumbnail) = 0;

    // An entry of the box was chosen.
    virtual void on_category_chosen(std::function<void(int entry)> handler) = 0;
    // The grid's current tile changed; -1 when none is current.
    virtual void on_wallpaper_chosen(std::function<void(int tile)> handler) = 0;
    // The right button was pressed on the grid, over tile `tile` (made current first) or over its
    // empty space (-1).
    virtual void on_menu_request(std::function<void(int tile)> handler) = 0;
};
