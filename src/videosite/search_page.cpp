#include "videosite/search_page.h"

#include "data/file_paths.h"
#include "kit/window_kit.h"
#include "platform/shell.h"
#include "services/tips.h"
#include "services/workers.h"
#include "videosite/count_text.h"
#include "videosite/picture_fetch.h"
#include "videosite/video_site_tabs.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr const char* first_page_text = "已经是第一页";
constexpr const char* last_page_text = "已经是最后一页";
constexpr const char* keyword_hint = "请输入关键字";
constexpr int page_size = 20;
// Covers fetched at once: enough that slow picture hosts fill a page soon, few enough not to
// flood them.
constexpr std::size_t cover_fetchers = 4;

// The sizes the tiles draw their cover and icons at.
constexpr int cover_width = 185;
constexpr int cover_height = 110;
constexpr int icon_side = 16;

// Tabs of the video-site page the hand-over commands switch to.
constexpr int video_parse_tab = 1;
constexpr int cover_tab = 3;
constexpr int comment_tab = 4;

// The leading decimal number of a text; 0 when there is none or it does not fit.
template <typename Number> Number leading_number(const std::string& text)
{
    Number value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

// The date part of a time text ("2020-07-12 21:07:14", "2021-2-5 10:20:30") as "yyyy-MM-dd";
// empty when the text holds no date.
std::string date_only(const std::string& time_text)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (std::sscanf(time_text.c_str(), "%4d-%2d-%2d", &year, &month, &day) != 3)
        return {};
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    return date;
}

std::string video_page_address(const std::string& web_base, const std::string& bvid)
{
    return web_base + "/video/" + bvid;
}

// The site's user pages live on their own host beside the main web host ("www." becomes
// "space."); a main host without "www." (a local test site) serves them under "/space".
std::string user_space_address(const std::string& web_base, const std::string& mid)
{
    std::string web = web_base;
    const auto scheme = web.find("://");
    if (scheme != std::string::npos && web.compare(scheme + 3, 4, "www.") == 0)
        return web.replace(scheme + 3, 4, "space.") + "/" + mid;
    return web + "/space/" + mid;
}

// One result page to fetch on a worker, with everything the fetch needs taken on the window
// thread before it starts.
struct PageRequest
{
    std::string keyword;
    SearchQuery query;
    std::string icon_dir;
    VideoSiteClient site;
    const UiKit* kit;
};

// A picture of a tile, decoded and scaled here on the worker so the window only draws it.
TilePicture tile_picture(const UiKit& kit, std::string bytes, int width, int height)
{
    auto prepared = kit.prepare_picture(bytes, width, height);
    return {std::move(bytes), std::move(prepared)};
}

VideoSearchResult result_of(const SearchItem& item)
{
    return {item.title,
            count_text(leading_number<long long>(item.stats.play)),
            date_only(item.stats.pubdate),
            item.author.name,
            item.bvid,
            item.author.mid};
}

// Runs on the worker: asks the site for the page and prepares its icons; a search that failed
// says why.
Loaded<SearchResultPage> fetch_result_page(const PageRequest& request, const LoadRun& run)
{
    SearchResultPage page{request.query, {}, {}, {}};
    const VideoSiteClient site = request.site.with_stop(run.stop());
    std::vector<SearchItem> items;
    if (site.search(request.keyword, page.query, items) == 0) {
        if (const std::optional<LoadError> error = site.load_error())
            return *error;
    }
    const auto icon = [&](const char* file) {
        return tile_picture(*request.kit, read_file(request.icon_dir + file).value_or(""),
                            icon_side, icon_side);
    };
    // Each icon is prepared once; the tiles share it.
    page.icons = {icon("Search/List/Play.png"), icon("Search/List/Time.png"),
                  icon("Search/List/Author.png")};
    for (const SearchItem& item : items) {
        page.results.push_back(result_of(item));
        page.covers.push_back(item.pic);
    }
    return page;
}

// Runs on the worker: fetches the covers `cover_fetchers` at a time, prepares each there and
// hands it to `show` with its tile's index as soon as it is ready.
void fetch_covers(const std::vector<std::string>& addresses, const UiKit& kit,
                  const WebAction& action, const LoadRun& run,
                  const std::function<void(int tile, TilePicture cover)>& show)
{
    std::atomic<std::size_t> next{0};
    const auto fetch_in_turn = [&] {
        for (std::size_t tile = next++; tile < addresses.size() && !run.stopped(); tile = next++)
            show(static_cast<int>(tile), tile_picture(kit, fetch_picture(addresses[tile], action),
                                                      cover_width, cover_height));
    };
    // Joined as they go out of scope, so no fetch outlives the load.
    std::vector<std::jthread> helpers;
    for (std::size_t i = 1; i < std::min(cover_fetchers, addresses.size()); ++i)
        helpers.emplace_back(fetch_in_turn);
    fetch_in_turn();
}

} // namespace

SearchPage::SearchPage(VideoSearchView& view, UiKit& kit, Tips& tips, Workers& workers,
                       const VideoSiteClient& site, std::string icon_dir, SearchHandOver hand_over)
    : view_(view), kit_(kit), tips_(tips), site_(site), icon_dir_(std::move(icon_dir)),
      hand_over_(hand_over), loader_(workers, kit, WorkService::VideoSite),
      cover_loader_(workers, kit, WorkService::VideoSite)
{
    view_.on_search([this](const std::string& keyword) { search(keyword); });
    view_.on_keyword_focus(
        [this](bool gained, const std::string& text) { swap_hint(gained, text); });
    view_.on_jump([this](const std::string& typed) { jump(typed); });
    view_.on_current_result([this](int tile) { current_ = tile; });
    view_.show_keyword(keyword_hint, true);
}

void SearchPage::swap_hint(bool focus_gained, const std::string& text)
{
    if (focus_gained && text == keyword_hint)
        view_.show_keyword("", false);
    else if (!focus_gained && text.empty())
        view_.show_keyword(keyword_hint, true);
}

void SearchPage::search(const std::string& keyword)
{
    // Enter in the input reaches here too while a load runs: it waits for the load.
    if (loading_)
        return;
    // Nothing typed (the box shows its hint): the site is not asked for an empty search.
    if (keyword.empty() || keyword == keyword_hint) {
        tips_.show_failure(keyword_hint);
        return;
    }
    keyword_ = keyword;
    start_load(1);
}

void SearchPage::jump(const std::string& typed)
{
    view_.enable_jump(false);
    const int page = leading_number<int>(typed);
    // A load keeps the button disabled until its results are shown.
    if (page >= 1 && page <= query_.num_pages) {
        start_load(page);
        return;
    }
    kit_.info_box("提示", "您输入的页码无效，请重新输入。");
    view_.enable_jump(true);
}

void SearchPage::start_load(int page)
{
    ++search_id_;
    cover_loader_.stop();
    enable_commands(false);
    query_.page = page;
    query_.page_size = page_size;
    results_.clear();
    current_ = -1;
    view_.show_progress(0, covers_asked_);
    view_.show_page_number(page);
    view_.show_page_indicator("正在加载...");
    view_.show_results({}, {});
    PageRequest request{keyword_, query_, icon_dir_, site_.for_worker(), &kit_};
    loader_.start([request](const LoadRun& run) { return fetch_result_page(request, run); },
                  [this](Loaded<SearchResultPage> found) { show_results(std::move(found)); });
}

void SearchPage::enable_commands(bool enabled)
{
    loading_ = !enabled;
    view_.enable_search(enabled);
    view_.enable_jump(enabled);
}

void SearchPage::show_results(Loaded<SearchResultPage> loaded)
{
    // A failed search leaves the query as it was.
    SearchResultPage found =
        loaded.ok() ? std::move(loaded.records()) : SearchResultPage{query_, {}, {}, {}};
    query_ = found.query;
    results_ = std::move(found.results);
    const bool any = !results_.empty();
    view_.show_results(results_, found.icons);
    // A failed search (or one that found nothing) shows no page to name.
    view_.show_page_indicator(any ? "第" + std::to_string(query_.page) + "页/共" +
                                        std::to_string(query_.num_pages) + "页"
                                  : std::string());
    // A failed search (or one that found nothing) says so instead of reporting success.
    if (any)
        tips_.show_success("搜索结果加载完成");
    else
        tips_.show_failure(loaded.ok() ? "未搜索到视频"
                                       : site_failure_text(loaded.error(), "未搜索到视频"));
    enable_commands(true);
    fill_covers(std::move(found.covers));
}

void SearchPage::fill_covers(std::vector<std::string> addresses)
{
    covers_shown_ = 0;
    covers_asked_ = static_cast<int>(addresses.size());
    view_.show_progress(0, covers_asked_);
    if (addresses.empty())
        return;
    cover_loader_.start(
        [addresses = std::move(addresses), kit = &kit_, site = site_.for_worker(), this,
         search = search_id_](const LoadRun& run) {
            // The covers reach the window one by one; each update is dropped once this load has
            // been stopped by a new search or the page's end.
            fetch_covers(addresses, *kit, site.with_stop(run.stop()).action(), run,
                         [this, &run, search](int tile, TilePicture cover) {
                             run.show([this, search, tile, cover = std::move(cover)] {
                                 show_cover(search, tile, cover);
                             });
                         });
            return search;
        },
        [this](int search) {
            if (search == search_id_)
                view_.show_progress(0, covers_asked_);
        });
}

void SearchPage::show_cover(int search, int tile, const TilePicture& cover)
{
    // A cover of an earlier search would land in a tile of another video.
    if (search != search_id_)
        return;
    if (!cover.bytes.empty())
        view_.show_cover(tile, cover);
    view_.show_progress(++covers_shown_, covers_asked_);
}

const VideoSearchResult* SearchPage::current_result() const
{
    return current_ >= 0 && static_cast<std::size_t>(current_) < results_.size()
               ? &results_[static_cast<std::size_t>(current_)]
               : nullptr;
}

std::vector<MenuEntry> SearchPage::menu_entries()
{
    // A page command with nowhere to go says why instead of doing nothing.
    const auto go_to = [this](int (*page_of)(const SearchQuery& now), const char* nowhere) {
        return [this, page_of, nowhere] {
            const int page = page_of(query_);
            if (page > 0)
                start_load(page);
            else
                tips_.show_failure(query_.num_pages > 0 ? nowhere : "请先搜索视频");
        };
    };
    // The commands on a tile take its video; without a current tile they take an empty one.
    const auto current = [this] {
        const VideoSearchResult* result = current_result();
        return result ? *result : VideoSearchResult{};
    };
    return {
        {"首页", "Search/Menu/Home.png",
         go_to([](const SearchQuery& now) { return now.page != 1 ? 1 : 0; }, first_page_text)},
        {"上一页", "Search/Menu/Page1.png",
         go_to([](const SearchQuery& now) { return now.page > 1 ? now.page - 1 : 0; },
               first_page_text)},
        {"下一页", "Search/Menu/Page2.png",
         go_to([](const SearchQuery& now) { return now.page < now.num_pages ? now.page + 1 : 0; },
               last_page_text)},
        // Before any answer there is no last page to go to.
        {"尾页", "Search/Menu/Back.png",
         go_to(
             [](const SearchQuery& now) {
                 return now.num_pages > 0 && now.page != now.num_pages ? now.num_pages : 0;
             },
             last_page_text)},
        MenuEntry::separator(),
        {"观看此视频", "Search/Menu/Watch.png",
         [this, current] {
             shell_open(video_page_address(site_.web_base(), current().bvid),
                        tips_.tip_on_failure(link_open_failed_text));
         }},
        {"查看作者主页", "Search/Menu/Author.png",
         [this, current] {
             shell_open(user_space_address(site_.web_base(), current().author_id),
                        tips_.tip_on_failure(link_open_failed_text));
         }},
        MenuEntry::separator(),
        {"解析此视频", "Search/Menu/Parsing.png",
         [this, current] {
             const std::string bvid = current().bvid;
             hand_over_.tabs.show(video_parse_tab);
             hand_over_.parse_video(bvid);
         }},
        {"解析此封面", "Search/Menu/Cover.png",
         [this, current] {
             const std::string bvid = current().bvid;
             hand_over_.tabs.show(cover_tab);
             hand_over_.parse_cover(bvid);
         }},
        {"解析此弹幕", "Search/Menu/Barrage.png",
         [this, current] {
             const std::string bvid = current().bvid;
             hand_over_.tabs.show(comment_tab);
             hand_over_.parse_comments(bvid);
         }},
    };
}
