#pragma once

#include "kit/window_kit.h"
#include "services/load_error.h"
#include "services/loader.h"
#include "videosite/video_site_client.h"

#include <string>
#include <vector>

class CommentPage;
class CoverPage;
class MenuCommands;
class Tips;
class VideoParsePage;
class VideoSiteTabs;
class Workers;
class UiKit;

// Page 2 of the video-site tab: one page of 20 video results as tiles (cover, title, plays, date,
// author). The answer is fetched on a worker thread under the loader lock and its tiles are shown
// in one batch as soon as it is read; their covers are then fetched a few at a time on workers and
// drawn as each arrives, with the progress bar counting them. Page jumps, and the commands of the
// tiles' pop-up menu: paging, watching the video, opening the author's page, and handing the video
// to the video, cover or comment page. Where the tile menu's "解析此…" commands hand a video over:
// the tab they open and its page.
struct SearchHandOver
{
    VideoSiteTabs& tabs;
    VideoParsePage& video;
    CoverPage& cover;
    CommentPage& comments;
};

// What a page load hands to the window: the query with the answer's counts, the tiles without
// their covers, the covers' addresses in the tiles' order, and whether a request of the load
// could not reach its host.
struct SearchResultPage
{
    SearchQuery query;
    std::vector<ListRow> tiles;
    std::vector<std::string> covers;
};

class SearchPage
{
public:
    // Sets up the tiles and their pop-up menu and registers the page's event handlers. The
    // tiles' small icons come from `icon_dir` (ending in "/").
    SearchPage(UiKit& kit, Tips& tips, Workers& workers, const VideoSiteClient& site,
               MenuCommands& menus, std::string icon_dir, SearchHandOver hand_over);

    // Loads result page 1 of the keyword on a worker thread, as the search button does.
    void search();
    // Loads the page typed in the page box when it exists; otherwise says it does not.
    void jump();
    // Starts loading result page `page` of the keyword in the box on a worker thread; a load
    // still running is stopped and its results are never shown.
    void start_load(int page);

    // The page last requested and the counts of the last answer.
    SearchQuery query() const { return query_; }

private:
    void show_results(Loaded<SearchResultPage> found);
    // Fetches the covers of the tiles just shown and draws each into its tile as it arrives.
    void fill_covers(std::vector<std::string> addresses);
    void show_cover(int search, int tile, const ListRow::CellPicture& cover);
    void create_tile_layout();
    void create_menu(MenuCommands& menus);
    std::string current_tile_cell(int cell) const;

    UiKit& kit_;
    Tips& tips_;
    const VideoSiteClient& site_;
    std::string icon_dir_;
    SearchHandOver hand_over_;
    SearchQuery query_;
    EditBoxView& keyword_box_;
    ButtonView& search_button_;
    IconListView& results_;
    LabelView& page_indicator_;
    EditBoxView& page_box_;
    ButtonView& jump_button_;
    ProgressBarView& progress_;
    // Counts the loads started, so a cover of an earlier search never lands in a later one's tiles.
    int search_id_ = 0;
    int covers_shown_ = 0;
    // Last, so fetches still running are stopped before the rest of the page goes away.
    Loader loader_;
    Loader cover_loader_;
};
