#pragma once

#include "videosite/video_site_client.h"

#include <mutex>
#include <string>

class Application;
class MainWindow;
class UiKit;

// Page 2 of the video-site tab: one page of 20 video results as tiles (cover, title, plays, date,
// author), loaded on a worker thread under the loader lock with a progress bar and a page
// indicator, page jumps, and the commands of the tiles' pop-up menu: paging, watching the video,
// opening the author's page, and handing the video to the video, cover or comment page.
class SearchPage
{
public:
    // Registers the page's event handlers and its menu commands with the main window.
    SearchPage(Application& app, MainWindow& window);

    // Loads result page 1 of the keyword on a worker thread, as the search button does.
    void search();
    // Loads the page typed in the page box when it exists; otherwise says it does not.
    void jump();
    // Starts loading result page `page` on a worker thread.
    void start_load(int page);

    // The page last requested and the counts of the last answer.
    SearchQuery query() const;

private:
    // The three small icons of a tile.
    struct Icons
    {
        std::string play;
        std::string time;
        std::string author;
    };

    void load_page(int page);
    void add_tile(const SearchItem& item, const Icons& icons);
    void register_menu_commands();
    void hand_over(int tab, void (*parse)(MainWindow& window, const std::string& bvid));
    std::string current_tile_cell(int cell) const;

    Application& app_;
    UiKit& kit_;
    MainWindow& window_;
    // Written by the worker that loads a page, read by the menu commands.
    mutable std::mutex query_mutex_;
    SearchQuery query_;
};
