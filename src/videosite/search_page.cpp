#include "videosite/search_page.h"

#include "data/file_paths.h"
#include "kit/window_kit.h"
#include "platform/shell.h"
#include "services/menu_commands.h"
#include "services/tips.h"
#include "services/workers.h"
#include "videosite/comment_page.h"
#include "videosite/cover_page.h"
#include "videosite/picture_fetch.h"
#include "videosite/video_parse_page.h"
#include "videosite/video_site_tabs.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr const char* keyword_box = "编辑框_视频搜索_关键字";
constexpr const char* first_page_text = "已经是第一页";
constexpr const char* last_page_text = "已经是最后一页";
constexpr const char* search_button = "按钮_视频搜索_搜索";
constexpr const char* results = "列表框_视频搜索_结果";
constexpr const char* page_indicator = "标签_页码显示";
constexpr const char* page_box = "编辑框_视频搜索_跳转页码";
constexpr const char* jump_button = "按钮_视频搜索_跳转";
constexpr const char* progress_bar = "进度条_搜索进度";

constexpr const char* keyword_hint = "请输入关键字";
constexpr int page_size = 20;
// Covers fetched at once: enough that slow picture hosts fill a page soon, few enough not to
// flood them.
constexpr std::size_t cover_fetchers = 4;

// Cells of a result tile, and the boxes of its pictures.
constexpr KitRect cover_box{3, 3, 185, 110};
constexpr int icon_side = 16;
constexpr int cover_cell = 0;
constexpr int play_icon_cell = 2;
constexpr int time_icon_cell = 4;
constexpr int author_icon_cell = 6;
constexpr int bvid_cell = 8;
constexpr int author_id_cell = 9;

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
ListRow::CellPicture tile_picture(const UiKit& kit, int cell, std::string bytes, int width,
                                  int height)
{
    auto prepared = kit.prepare_picture(bytes, width, height);
    return {cell, std::move(bytes), std::move(prepared)};
}

// The tile of one result with the three small icons; its cover comes later.
ListRow tile_of(const SearchItem& item, const std::vector<ListRow::CellPicture>& icons)
{
    return {{"", item.title, "", count_text(leading_number<long long>(item.stats.play)), "",
             date_only(item.stats.pubdate), "", item.author.name, item.bvid, item.author.mid},
            0,
            {},
            icons};
}

// Runs on the worker: asks the site for the page and makes its tiles; a search that failed says
// why.
Loaded<SearchResultPage> fetch_result_page(const PageRequest& request, const LoadRun& run)
{
    SearchResultPage page{request.query, {}, {}};
    const VideoSiteClient site = request.site.with_stop(run.stop());
    std::vector<SearchItem> items;
    if (site.search(request.keyword, page.query, items) == 0) {
        if (const std::optional<LoadError> error = site.load_error())
            return *error;
    }
    const UiKit& kit = *request.kit;
    const auto icon = [&](int cell, const char* file) {
        return tile_picture(kit, cell, read_file(request.icon_dir + file).value_or(""), icon_side,
                            icon_side);
    };
    // Each icon is prepared once; the tiles share it.
    const std::vector<ListRow::CellPicture> icons{icon(play_icon_cell, "Search/List/Play.png"),
                                                  icon(time_icon_cell, "Search/List/Time.png"),
                                                  icon(author_icon_cell, "Search/List/Author.png")};
    for (const SearchItem& item : items) {
        page.tiles.push_back(tile_of(item, icons));
        page.covers.push_back(item.pic);
    }
    return page;
}

// Runs on the worker: fetches the covers `cover_fetchers` at a time, prepares each for its cell
// there and hands it to `show` with its tile's index as soon as it is ready.
void fetch_covers(const std::vector<std::string>& addresses, const UiKit& kit,
                  const WebAction& action, const LoadRun& run,
                  const std::function<void(int tile, ListRow::CellPicture cover)>& show)
{
    std::atomic<std::size_t> next{0};
    const auto fetch_in_turn = [&] {
        for (std::size_t tile = next++; tile < addresses.size() && !run.stopped(); tile = next++)
            show(static_cast<int>(tile),
                 tile_picture(kit, cover_cell, fetch_picture(addresses[tile], action),
                              cover_box.width, cover_box.height));
    };
    // Joined as they go out of scope, so no fetch outlives the load.
    std::vector<std::jthread> helpers;
    for (std::size_t i = 1; i < std::min(cover_fetchers, addresses.size()); ++i)
        helpers.emplace_back(fetch_in_turn);
    fetch_in_turn();
}

} // namespace

SearchPage::SearchPage(UiKit& kit, Tips& tips, Workers& workers, const VideoSiteClient& site,
                       MenuCommands& menus, std::string icon_dir, SearchHandOver hand_over)
    : kit_(kit), tips_(tips), site_(site), icon_dir_(std::move(icon_dir)), hand_over_(hand_over),
      keyword_box_(kit.edit_box(keyword_box)), search_button_(kit.button(search_button)),
      results_(kit.icon_list(results)), page_indicator_(kit.label(page_indicator)),
      page_box_(kit.edit_box(page_box)), jump_button_(kit.button(jump_button)),
      progress_(kit.progress_bar(progress_bar)), loader_(workers, kit, WorkService::VideoSite),
      cover_loader_(workers, kit, WorkService::VideoSite)
{
    create_tile_layout();
    search_button_.on_click([this] { search(); });
    keyword_box_.on_key_up([this](int key) {
        if (key == kit_key_enter && search_button_.enabled())
            search();
    });
    watch_input_hint(keyword_box_, keyword_hint);
    jump_button_.on_click([this] { jump(); });
    create_menu(menus);
}

void SearchPage::search()
{
    // Nothing typed (the box shows its hint): the site is not asked for an empty search.
    const std::string keyword = keyword_box_.text();
    if (keyword.empty() || keyword == keyword_hint) {
        tips_.show_failure(keyword_hint);
        return;
    }
    start_load(1);
}

void SearchPage::jump()
{
    jump_button_.set_enabled(false);
    const int page = leading_number<int>(page_box_.text());
    // A load keeps the button disabled until its results are shown.
    if (page >= 1 && page <= query_.num_pages) {
        start_load(page);
        return;
    }
    kit_.info_box("提示", "您输入的页码无效，请重新输入。");
    jump_button_.set_enabled(true);
}

void SearchPage::start_load(int page)
{
    ++search_id_;
    cover_loader_.stop();
    progress_.set_position(0);
    search_button_.set_enabled(false);
    jump_button_.set_enabled(false);
    query_.page = page;
    query_.page_size = page_size;
    page_box_.set_text(std::to_string(page));
    page_indicator_.set_text("正在加载...");
    results_.clear_rows();
    PageRequest request{keyword_box_.text(), query_, icon_dir_, site_.for_worker(), &kit_};
    loader_.start([request](const LoadRun& run) { return fetch_result_page(request, run); },
                  [this](Loaded<SearchResultPage> found) { show_results(std::move(found)); });
}

void SearchPage::show_results(Loaded<SearchResultPage> loaded)
{
    // A failed search leaves the query as it was.
    SearchResultPage found =
        loaded.ok() ? std::move(loaded.records()) : SearchResultPage{query_, {}, {}};
    query_ = found.query;
    const bool any = !found.tiles.empty();
    results_.add_rows(std::move(found.tiles));
    // A failed search (or one that found nothing) shows no page to name.
    page_indicator_.set_text(any ? "第" + std::to_string(query_.page) + "页/共" +
                                       std::to_string(query_.num_pages) + "页"
                                 : std::string());
    // A failed search (or one that found nothing) says so instead of reporting success.
    if (any)
        tips_.show_success("搜索结果加载完成");
    else
        tips_.show_failure(loaded.ok() ? "未搜索到视频"
                                       : site_failure_text(loaded.error(), "未搜索到视频"));
    results_.redraw();
    search_button_.set_enabled(true);
    jump_button_.set_enabled(true);
    fill_covers(std::move(found.covers));
}

void SearchPage::fill_covers(std::vector<std::string> addresses)
{
    covers_shown_ = 0;
    progress_.set_maximum(static_cast<int>(addresses.size()));
    if (addresses.empty())
        return;
    cover_loader_.start(
        [addresses = std::move(addresses), kit = &kit_, site = site_.for_worker(), this,
         search = search_id_](const LoadRun& run) {
            // The covers reach the window one by one; each update is dropped once this load has
            // been stopped by a new search or the page's end.
            fetch_covers(addresses, *kit, site.with_stop(run.stop()).action(), run,
                         [this, &run, search](int tile, ListRow::CellPicture cover) {
                             run.show([this, search, tile, cover = std::move(cover)] {
                                 show_cover(search, tile, cover);
                             });
                         });
            return search;
        },
        [this](int search) {
            if (search == search_id_)
                progress_.set_position(0);
        });
}

void SearchPage::show_cover(int search, int tile, const ListRow::CellPicture& cover)
{
    // A cover of an earlier search would land in a tile of another video.
    if (search != search_id_)
        return;
    if (!cover.bytes.empty())
        results_.set_prepared_cell_picture(tile, cover);
    progress_.set_position(++covers_shown_);
}

std::string SearchPage::current_tile_cell(int cell) const
{
    return results_.cell_text(results_.current_row(), cell);
}

void SearchPage::create_tile_layout()
{
    results_.lock_update();
    results_.set_cell_layout(
        {CellLayout::picture(cover_box), CellLayout::text({3, 118, 184, 32}),
         CellLayout::picture({5, 161, icon_side, icon_side}), CellLayout::text({20, 160, 90, 24}),
         CellLayout::picture({95, 161, icon_side, icon_side}), CellLayout::text({115, 160, 90, 24}),
         CellLayout::picture({5, 188, icon_side, icon_side}), CellLayout::text({20, 187, 180, 24}),
         CellLayout::data(), CellLayout::data()},
        191, 214);
    results_.unlock_update();
}

void SearchPage::create_menu(MenuCommands& menus)
{
    // A page command with nowhere to go says why instead of doing nothing.
    const auto go_to = [this](int (*page_of)(const SearchQuery& now), const char* nowhere) {
        return [this, page_of, nowhere] {
            const int page = page_of(query());
            if (page > 0)
                start_load(page);
            else
                tips_.show_failure(query().num_pages > 0 ? nowhere : "请先搜索视频");
        };
    };
    menus.create(
        PopupMenu::SearchResults, results_,
        {{"首页", "Search/Menu/Home.png",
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
          [this] {
              shell_open(video_page_address(site_.web_base(), current_tile_cell(bvid_cell)),
                         tips_.tip_on_failure(link_open_failed_text));
          }},
         {"查看作者主页", "Search/Menu/Author.png",
          [this] {
              shell_open(user_space_address(site_.web_base(), current_tile_cell(author_id_cell)),
                         tips_.tip_on_failure(link_open_failed_text));
          }},
         MenuEntry::separator(),
         {"解析此视频", "Search/Menu/Parsing.png",
          [this] {
              const std::string bvid = current_tile_cell(bvid_cell);
              hand_over_.tabs.show(video_parse_tab);
              hand_over_.video.parse_video(bvid);
          }},
         {"解析此封面", "Search/Menu/Cover.png",
          [this] {
              const std::string bvid = current_tile_cell(bvid_cell);
              hand_over_.tabs.show(cover_tab);
              hand_over_.cover.parse_cover(bvid);
          }},
         {"解析此弹幕", "Search/Menu/Barrage.png", [this] {
              const std::string bvid = current_tile_cell(bvid_cell);
              hand_over_.tabs.show(comment_tab);
              hand_over_.comments.parse_comments(bvid);
          }}});
}
