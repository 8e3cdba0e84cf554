#pragma once

#include "music/music_search.h"
#include "music/music_tags.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class DownloadList;
class MenuCommands;
class PreviewPlayer;
class Tips;
class UiKit;
class Workers;

// Where the music page's searches and downloads go.
struct MusicPlaces
{
    // The music-parsing service: scheme and host, without a trailing "/".
    std::string service;
    // Downloads are written here (ending in "/").
    std::string music_dir;
};

// The music page: the source and kind boxes, the input box with its hint, searches of the
// music-parsing service page by page on a worker thread under the loader lock, the music list
// with its pop-up menu (preview, download, next page), and a double click that plays a row.
class MusicPage
{
public:
    // Sets up the list's columns, the two boxes and the menu, and registers the page's event
    // handlers.
    MusicPage(UiKit& kit, Tips& tips, Workers& workers, MenuCommands& menus, PreviewPlayer& player,
              DownloadList& downloads, MusicPlaces places);

    // Starts result page 1 of the input on a worker thread, unless the input is empty or the hint.
    void search();
    // Starts result page `page` on a worker thread.
    void start_search(int page);
    // The page of the last search.
    int current_page() const { return page_; }
    // Downloads the selected row into the music folder; its tags are written when it completes.
    void download_selected();

private:
    void create_list();
    void create_boxes();
    void create_menu(MenuCommands& menus);
    void search_page(int page);
    MusicQuery query_of(int page);
    void show_answer(int page, const MusicAnswer& answer);
    void add_download(const std::string& address, const std::string& picture,
                      const std::string& title, const std::string& author);
    void tag_download(const std::string& file, const MusicTags& tags);
    // Runs `routine` on the user-interface thread after the current event.
    void post_to_window(std::function<void()> routine);
    void run_posted();

    UiKit& kit_;
    Tips& tips_;
    Workers& workers_;
    PreviewPlayer& player_;
    DownloadList& downloads_;
    MusicPlaces places_;
    std::atomic<int> page_{1};
    std::mutex posted_mutex_;
    std::vector<std::function<void()>> posted_;
};
