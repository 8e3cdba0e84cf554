#pragma once

#include "kit/window_kit.h"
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
// author), fetched with their covers on a worker thread under the loader lock and shown in one
// batch, with a progress bar and a page indicator meanwhile; page jumps, and the commands of the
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

// What a page load hands to the window: the query with the answer's counts, the tiles with
// their covers, and whether a request of the load could not reach its host.
struct SearchResultPage
{
    SearchQuery query;
    std::vector<ListRow> tiles;
    bool unreached = false;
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
    void show_results(SearchResultPage found);
    void create_tile_layout();
    void create_menu(MenuCommands& menus);
    std::string current_tile_cell(int cell) const;

    UiKit& kit_;
    Tips& tips_;
    Workers& workers_;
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
    Loader loader_;
};
