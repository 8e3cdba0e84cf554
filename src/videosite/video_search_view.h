#pragma once

#include "kit/kit_types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One video a search found, as its tile shows it: the title, the plays ("240.42万"), the day it
// was published ("2020-07-12"), the author, and what the tile's commands need: the video's BV
// number and the author's id.
struct VideoSearchResult
{
    std::string title;
    std::string plays;
    std::string date;
    std::string author;
    std::string bvid;
    std::string author_id;

    bool operator==(const VideoSearchResult&) const = default;
};

// A picture of a tile: its bytes, decoded and scaled on a worker for drawing.
struct TilePicture
{
    std::string bytes;
    std::shared_ptr<const PreparedPicture> prepared;
};

// The small icons every tile shows beside its plays, date and author.
struct TileIcons
{
    TilePicture plays;
    TilePicture date;
    TilePicture author;
};

// The video search page as the page shows it: the keyword input with its grey hint, the search
// button, the result tiles, the page indicator ("第N页/共M页"), the page input with its jump
// button and the progress bar of the covers. The tiles' pop-up menu is the page's
// (SearchPage::menu_entries).
class VideoSearchView
{
public:
    virtual ~VideoSearchView() = default;

    // Shows `text` in the keyword input: grey when it is the hint, black when it is the user's.
    virtual void show_keyword(const std::string& text, bool hint) = 0;
    // The search and the jump button are enabled or not.
    virtual void enable_search(bool enabled) = 0;
    virtual void enable_jump(bool enabled) = 0;
    // Replaces the tiles by one per result, without covers yet.
    virtual void show_results(const std::vector<VideoSearchResult>& results,
                              const TileIcons& icons) = 0;
    // Draws the cover of tile `tile`.
    virtual void show_cover(int tile, const TilePicture& cover) = 0;
    virtual void show_page_indicator(const std::string& text) = 0;
    // Shows `page` in the page input.
    virtual void show_page_number(int page) = 0;
    // The covers progress bar: `done` of `total`.
    virtual void show_progress(int done, int total) = 0;

    // The user asked for a search of `keyword`: the search button, or Enter in the input.
    virtual void on_search(std::function<void(const std::string& keyword)> handler) = 0;
    // The keyword input gained or lost the focus; `text` is what it holds then.
    virtual void
    on_keyword_focus(std::function<void(bool gained, const std::string& text)> handler) = 0;
    // The user asked for the page typed in the page input (`typed`, as typed).
    virtual void on_jump(std::function<void(const std::string& typed)> handler) = 0;
    // The current tile changed (-1: none).
    virtual void on_current_result(std::function<void(int tile)> handler) = 0;
};
