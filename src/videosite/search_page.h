#pragma once

#include "services/load_error.h"
#include "services/loader.h"
#include "services/menu_commands.h"
#include "videosite/video_search_view.h"
#include "videosite/video_site_client.h"

#include <functional>
#include <string>
#include <vector>

class Tips;
class UiKit;
class VideoSiteTabs;
class Workers;

// Where the tile menu's "解析此…" commands hand a video over: the tabs, whose tab of the page
// they open, and the pages' lookups of a video number.
struct SearchHandOver
{
    VideoSiteTabs& tabs;
    std::function<void(const std::string& bvid)> parse_video;
    std::function<void(const std::string& bvid)> parse_cover;
    std::function<void(const std::string& bvid)> parse_comments;
};

// What a page load hands to the window: the query with the answer's counts, the results, their
// covers' addresses in the results' order and the tiles' icons prepared for drawing.
struct SearchResultPage
{
    SearchQuery query;
    std::vector<VideoSearchResult> results;
    std::vector<std::string> covers;
    TileIcons icons;
};

// Page 2 of the video-site tab, behind its VideoSearchView: one page of 20 video results as tiles
// (cover, title, plays, date, author). The answer is fetched on the video-site queue and its tiles
// are shown in one batch as soon as it is read; their covers are then fetched a few at a time and
// drawn as each arrives, with the progress bar counting them. Page jumps, and the commands of the
// tiles' pop-up menu: paging through the last search, watching the video, opening the author's
// page, and handing the video to the video, cover or comment page. The page keeps the keyword
// and query of the last search and its results.
class SearchPage
{
public:
    // Shows the keyword's hint and registers the page's handlers on `view`. The kit carries the
    // loads' results to the window thread and prepares their pictures; the tiles' small icons come
    // from `icon_dir` (ending in "/").
    SearchPage(VideoSearchView& view, UiKit& kit, Tips& tips, Workers& workers,
               const VideoSiteClient& site, std::string icon_dir, SearchHandOver hand_over);

    // The entries of the tiles' pop-up menu: "首页", "上一页", "下一页", "尾页", "观看此视频",
    // "查看作者主页", "解析此视频", "解析此封面" and "解析此弹幕".
    std::vector<MenuEntry> menu_entries();

    // Loads result page 1 of `keyword`, as the search button does; the hint or nothing typed
    // asks the site nothing and says so.
    void search(const std::string& keyword);
    // Loads the page `typed` names when it exists; otherwise says it does not.
    void jump(const std::string& typed);
    // Starts loading result page `page` of the last search's keyword; a load still running is
    // stopped and its results are never shown.
    void start_load(int page);

    // The page last requested and the counts of the last answer.
    SearchQuery query() const { return query_; }
    // The results shown.
    const std::vector<VideoSearchResult>& results() const { return results_; }

private:
    void swap_hint(bool focus_gained, const std::string& text);
    void show_results(Loaded<SearchResultPage> found);
    // Fetches the covers of the tiles just shown and draws each into its tile as it arrives.
    void fill_covers(std::vector<std::string> addresses);
    void show_cover(int search, int tile, const TilePicture& cover);
    void enable_commands(bool enabled);
    // The current tile's result; null when there is none.
    const VideoSearchResult* current_result() const;

    VideoSearchView& view_;
    UiKit& kit_;
    Tips& tips_;
    const VideoSiteClient& site_;
    std::string icon_dir_;
    SearchHandOver hand_over_;
    // The keyword of the last search, paged through by the menu and the page jump.
    std::string keyword_;
    SearchQuery query_;
    std::vector<VideoSearchResult> results_;
    int current_ = -1;
    bool loading_ = false;
    // Counts the loads started, so a cover of an earlier search never lands in a later one's tiles.
    int search_id_ = 0;
    int covers_shown_ = 0;
    int covers_asked_ = 0;
    // Last, so fetches still running are stopped before the rest of the page goes away.
    Loader loader_;
    Loader cover_loader_;
};
