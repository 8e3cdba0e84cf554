#pragma once

#include "music/music_search.h"
#include "music/music_track.h"
#include "music/music_view.h"
#include "net/web_action.h"
#include "services/loader.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MenuCommands;
class MusicList;
class MusicService;
class Tips;
class UiKit;
class Workers;

// Where the music page's searches and downloads go.
struct MusicPlaces
{
    // The music-parsing service: an outside one or the built-in resolver.
    std::shared_ptr<const MusicService> service;
    // Downloads are written here (ending in "/").
    std::string music_dir;
};

// A song to download, its address resolved: into `folder` as `title`, with its cover; once the
// file is complete, `completed` writes its tags and lyric.
struct MusicDownload
{
    std::string address;
    std::string folder;
    std::string picture;
    std::string title;
    std::function<void(const std::string& file)> completed;
};

// What the music page asks of the rest of the program: to play a row of its list (the preview
// player), and to download a song (the download list).
struct MusicPageLinks
{
    std::function<void(int row)> play_row;
    std::function<void(MusicDownload)> download;
};

// What a search load hands to the window: the page asked for, whether the service answered with
// a complete 2xx answer, or not at all, and in JSON, its code and message, and its results with
// their pictures.
struct MusicResultPage
{
    int page = 1;
    bool reached = false;
    bool unreached = false;
    bool parsed = false;
    int code = 0;
    std::string error;
    std::vector<MusicTrack> tracks;
};

// The music page: the source and kind boxes, the input box with its hint (its search form, a
// MusicView), searches of the music-parsing service page by page, loaded on the music queue (a
// page's rows show as soon as the service knows them, their addresses as they come), the music
// list (its tracks kept in a MusicList) with its pop-up menu (preview, download, next page), and
// a double click that plays a row. A song the service could not resolve keeps its row, greyed,
// and says why when it is played or downloaded. The page keeps what the form held at the last
// search, so "继续加载" loads the next page of that search.
class MusicPage
{
public:
    // Fills the form's boxes, sets up the menu and registers the page's event handlers. The kit
    // carries the loads' results to the window thread.
    MusicPage(MusicView& view, UiKit& kit, Tips& tips, Workers& workers, MenuCommands& menus,
              MusicList& results, MusicPageLinks links, MusicPlaces places);

    // Starts result page 1 of the form's input, unless the input is empty or the hint.
    void search(MusicSearchForm form);
    // Starts loading result page `page` of the last search on a worker; a search still running is
    // stopped and its results are never shown.
    void start_search(int page);
    // The page of the last search.
    int current_page() const { return page_; }
    // How long a search may take in all, its pictures included: 15 s unless set otherwise.
    void set_action_time_limit(std::chrono::milliseconds limit) { action_time_limit_ = limit; }
    // Downloads the selected row into the music folder as "author - title" once its address is
    // resolved on a worker; when it completes its tags and lyric are written into it and the
    // lyric beside it (same name, ".lrc"). A row whose address, or the address it redirects to,
    // is not an http or https address downloads nothing and shows the failure tip.
    void download_selected();

private:
    void create_boxes();
    void create_menu(MenuCommands& menus);
    void swap_hint(bool focus_gained, const std::string& text);
    MusicQuery query_of(int page) const;
    void show_known_rows(std::vector<MusicTrack> tracks);
    void show_results(MusicResultPage found);
    void add_downloads(std::vector<MusicTrack> resolved);

    MusicView& view_;
    Tips& tips_;
    MusicList& results_;
    MusicPageLinks links_;
    MusicPlaces places_;
    // What the form held when the last search was asked for.
    MusicSearchForm form_;
    bool searching_ = false;
    int page_ = 1;
    // The list row where the rows of the page loading now start.
    int first_row_ = 0;
    std::chrono::milliseconds action_time_limit_ = default_action_time_limit;
    Loader search_loader_;
    // Downloads asked for whose addresses are not resolved yet; each resolve load takes them all,
    // so a later request restarting it loses none.
    std::vector<MusicTrack> unresolved_;
    Loader resolve_loader_;
};
