#pragma once

#include "kit/window_kit.h"
#include "music/music_search.h"
#include "music/music_track.h"
#include "net/web_action.h"
#include "services/loader.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class DownloadList;
class MenuCommands;
class MusicList;
class MusicService;
class PreviewPlayer;
class Tips;
class Workers;

// Where the music page's searches and downloads go.
struct MusicPlaces
{
    // The music-parsing service: an outside one or the built-in resolver.
    std::shared_ptr<const MusicService> service;
    // Downloads are written here (ending in "/").
    std::string music_dir;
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

// The music page: the source and kind boxes, the input box with its hint, searches of the
// music-parsing service page by page, loaded on the music queue (a page's rows show as soon as the
// service knows them, their addresses as they come), the music list (its tracks kept in a
// MusicList) with its pop-up menu (preview, download, next page), and a double click that plays
// a row. A song the service could not resolve keeps its row, greyed, and says why when it is
// played or downloaded.
class MusicPage
{
public:
    // Sets up the two boxes and the menu, and registers the page's event handlers.
    MusicPage(UiKit& kit, Tips& tips, Workers& workers, MenuCommands& menus, MusicList& results,
              PreviewPlayer& player, DownloadList& downloads, MusicPlaces places);

    // Starts result page 1 of the input, unless the input is empty or the hint.
    void search();
    // Starts loading result page `page` on a worker; a search still running is stopped and its
    // results are never shown.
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
    void swap_hint(bool focus_gained);
    MusicQuery query_of(int page) const;
    void show_known_rows(std::vector<MusicTrack> tracks);
    void show_results(MusicResultPage found);
    void add_downloads(std::vector<MusicTrack> resolved);

    Tips& tips_;
    MusicList& results_;
    PreviewPlayer& player_;
    DownloadList& downloads_;
    MusicPlaces places_;
    ComboBoxView& sources_;
    ComboBoxView& kinds_;
    EditBoxView& input_;
    ButtonView& search_button_;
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
