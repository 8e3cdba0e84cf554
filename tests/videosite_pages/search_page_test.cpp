/*
 * Exercises the video search page in the main window against the fake video site. Typed and
 * menu-driven loads go through the fixture's load(), which counts search requests before acting
 * and waits until a new one arrived and both buttons are enabled again. Answers built by
 * search_answer_of let the site hold picture requests, to observe that covers load four at a time
 * and that a new search abandons the old one's covers. Other tests cover the paging commands of
 * the results menu staying in range, refused jumps, failed and empty searches, and handing a
 * result to other pages or to xdg-open.
 */
#include "data/file_paths.h"
#include "services/menu_commands.h"
#include "site_pages_fixture.h"
#include "support/fake_programs.h"
#include "support/test_picture.h"
#include "videosite/search_page.h"

#include <functional>

namespace {

// Object names of the page's controls, and the path from which the page requests a results page.
constexpr const char* keyword_box = "编辑框_视频搜索_关键字";
constexpr const char* search_button = "按钮_视频搜索_搜索";
constexpr const char* jump_button = "按钮_视频搜索_跳转";
constexpr const char* page_box = "编辑框_视频搜索_跳转页码";
constexpr const char* results = "列表框_视频搜索_结果";
constexpr const char* page_indicator = "标签_页码显示";
constexpr const char* progress_bar = "进度条_搜索进度";
constexpr const char* search_path = "/x/web-interface/wbi/search/all/v2";

// A search answer of `count` videos, BV0000000001 on, whose covers are at `cover(n)` ("//host/…").
std::string search_answer_of(int count, const std::function<std::string(int n)>& cover)
{
    std::string videos;
    for (int n = 1; n <= count; ++n) {
        // "%010d" zero-pads n to ten digits, so n = 1 gives BV0000000001 and n = 20 gives
        // BV0000000020. The 16-byte buffer holds those 12 characters plus the terminator.
        char bvid[16];
        std::snprintf(bvid, sizeof bvid, "BV%010d", n);
        // A comma is added only before the second and later entries, keeping the array valid JSON.
        videos += std::string(videos.empty() ? "" : ",") + R"({"bvid":")" + bvid +
                  R"(","author":"作者","mid":1,"title":"视频","pic":")" + cover(n) +
                  R"(","play":1,"pubdate":1594559234,"duration":"1:00"})";
    }
    // numPages is fixed at 1, so the indicator reads page 1 of 1. The video group is the ninth
    // element of result, after eight empty objects, the same shape as the other well-formed
    // answers in this file.
    return R"({"code":0,"data":{"numPages":1,"numResults":)" + std::to_string(count) +
           R"(,"result":[{},{},{},{},{},{},{},{},{"result_type":"video","data":[)" + videos +
           "]}]}}";
}

// Items of pop-up menu 2.
enum SearchMenuItem {
    // Values are item indices passed to MenuCommands::run for the search results menu; indices 4
    // and 7 have no name here.
    first_page = 0,
    previous_page = 1,
    next_page = 2,
    last_page = 3,
    watch_video = 5,
    author_page = 6,
    parse_video = 8,
    parse_cover = 9,
    parse_comments = 10,
};

} // namespace

class SearchPageTest : public SitePagesTest
{
protected:
    // Runs `action`, which must start a page load, and waits until that load has finished.
    void load(const std::function<void()>& action)
    {
        // The count is taken before the action, so a request from an earlier load cannot satisfy
        // the wait. Both buttons must also be enabled, since a load keeps them disabled until it
        // ends.
        const std::size_t before = site_.requests_to(search_path).size();
        action();
        // The load disables both buttons before it asks the site, and enables them last.
        ASSERT_TRUE(wait_until(
            [&] {
                return site_.requests_to(search_path).size() > before &&
                       kit_->button(search_button).enabled() && kit_->button(jump_button).enabled();
            },
            10000));
    }

    void search(const std::string& keyword)
    {
        kit_->edit_box(keyword_box).set_text(keyword);
        load([] { click(search_button); });
    }

    void menu(int item)
    {
        app_->main_window()->menu_commands().run(PopupMenu::SearchResults, item);
    }

    // The page numbers asked for so far, in order.
    std::vector<std::string> pages_asked() const
    {
        // Every recorded search request is read for its page parameter, including the first
        // search; the paging test expects {"1","2","50","49","1"}.
        std::vector<std::string> pages;
        for (const auto& request : site_.requests_to(search_path))
            pages.push_back(request.params.find("page")->second);
        return pages;
    }

    // Whether no load runs: a load keeps both buttons disabled from its start to its end.
    bool idle() const
    {
        return kit_->button(search_button).enabled() && kit_->button(jump_button).enabled();
    }

    std::string cell(int tile, int index) const
    {
        return kit_->row_list(results).cell_text(tile, index);
    }

    // Picture cell 0 of a tile is its cover; an empty string means no cover is shown yet.
    std::string cover(int tile) const { return kit_->row_list(results).cell_picture(tile, 0); }

    int covers_shown() const
    {
        int shown = 0;
        for (int tile = 0; tile < kit_->row_list(results).row_count(); ++tile)
            shown += cover(tile).empty() ? 0 : 1;
        return shown;
    }

    // Waits until every tile shows its cover and the progress bar is back at 0.
    bool covers_filled(int tiles)
    {
        // Requiring the progress bar back at 0 means cover loading has finished, not merely that
        // enough covers appeared.
        return wait_until(
            [&] {
                return covers_shown() == tiles && kit_->progress_bar(progress_bar).position() == 0;
            },
            20000);
    }

    // The cover addresses of the site's picture host at `path` ("//127.0.0.1:port/path").
    std::string picture_host(const std::string& path) const
    {
        return site_.base_url().substr(std::string("https:").size()) + path;
    }

    std::size_t picture_requests() const
    {
        std::size_t count = 0;
        for (const auto& request : site_.requests())
            count += request.path.rfind("/bfs/", 0) == 0 ? 1 : 0;
        return count;
    }
};

TEST_F(SearchPageTest, ResultsFillTheTiles)
{
    Application& app = open();
    search("洛天依 live");

    ASSERT_EQ(kit_->row_list(results).row_count(), 3);
    ASSERT_TRUE(covers_filled(3));
    using Cells = std::vector<std::string>;
    // Odd cells hold the tile's text. Cells 2, 4 and 6 hold the play, time and author icons,
    // checked against the files in the icon directory.
    const auto text_cells = [this](int tile) {
        return Cells{cell(tile, 1), cell(tile, 3), cell(tile, 5),
                     cell(tile, 7), cell(tile, 8), cell(tile, 9)};
    };
    EXPECT_EQ(text_cells(0), (Cells{"【洛天依】2020.7.12洛天依生日会", "26.94万", "2020-07-12",
                                    "洛天依", "BV1Hk4y1B7Cx", "36081646"}));
    EXPECT_EQ(cell(1, 1), "【4K/布料/水手服】洛天依 - GimmexGimme");
    const std::string icons = app.paths().icon_dir + "Search/List/";
    for (int tile = 0; tile < 3; ++tile) {
        EXPECT_EQ(cover(tile), FakeVideoSite::picture()) << tile;
        EXPECT_EQ(kit_->row_list(results).cell_picture(tile, 2), read_file(icons + "Play.png"))
            << tile;
        EXPECT_EQ(kit_->row_list(results).cell_picture(tile, 4), read_file(icons + "Time.png"))
            << tile;
        EXPECT_EQ(kit_->row_list(results).cell_picture(tile, 6), read_file(icons + "Author.png"))
            << tile;
    }
    EXPECT_EQ(kit_->label(page_indicator).text(), "第1页/共50页");
    EXPECT_EQ(kit_->edit_box(page_box).text(), "1");
    EXPECT_EQ(kit_->progress_bar(progress_bar).position(), 0);
    EXPECT_EQ(new_tips(), Texts{"搜索结果加载完成"});
    const auto asked = site_.requests_to(search_path);
    const std::string& target = asked.back().target;
    // Everything from "&wts=" on is cut before comparing, so only keyword, page and pagesize are
    // checked. The keyword is percent-encoded UTF-8, with the space as %20.
    EXPECT_EQ(target.substr(0, target.find("&wts=")),
              std::string(search_path) + "?keyword=%E6%B4%9B%E5%A4%A9%E4%BE%9D%20live&page=1"
                                         "&pagesize=20");
    EXPECT_EQ(app.main_window()->search_page()->query(), (SearchQuery{1, 20, 50, 1000}));
}

TEST_F(SearchPageTest, TilesShowAtOnceAndCoversFillInAFewAtATime)
{
    constexpr int videos = 20;
    open();
    site_.answer_with(search_path, search_answer_of(videos, [this](int n) {
                          return picture_host("/bfs/archive/" + std::to_string(n) + ".jpg");
                      }));
    site_.hold_pictures();
    search("洛天依");

    // Every tile is shown while no cover has been answered.
    ASSERT_EQ(kit_->row_list(results).row_count(), videos);
    EXPECT_EQ(cell(videos - 1, 8), "BV0000000020");
    EXPECT_EQ(kit_->label(page_indicator).text(), "第1页/共1页");
    EXPECT_EQ(new_tips(), Texts{"搜索结果加载完成"});
    // With pictures held, four cover requests are open and no cover is shown. After release all 20
    // fill, each asked exactly once, and no more than four were ever held at the same time.
    ASSERT_TRUE(wait_until([this] { return site_.pictures_held() == 4; }, 10000));
    EXPECT_EQ(covers_shown(), 0);

    site_.release_pictures();
    ASSERT_TRUE(covers_filled(videos));
    for (int tile = 0; tile < videos; ++tile)
        EXPECT_EQ(cover(tile), FakeVideoSite::picture()) << tile;
    EXPECT_EQ(picture_requests(), static_cast<std::size_t>(videos));
    EXPECT_EQ(site_.most_pictures_held(), 4);
}

TEST_F(SearchPageTest, ANewSearchWhileCoversLoadShowsOnlyItsOwnCovers)
{
    open();
    site_.answer_with(search_path, search_answer_of(20, [this](int n) {
                          return picture_host("/bfs/archive/" + std::to_string(n) + ".jpg");
                      }));
    site_.hold_pictures();
    search("洛天依");
    ASSERT_TRUE(wait_until([this] { return site_.pictures_held() == 4; }, 10000));

    // The second search's covers are other pictures, answered at once.
    const std::string other = test_picture(0x80);
    // The second search's covers come from /other/ paths, which picture_requests does not count,
    // so that count measures only the first search's requests.
    const auto other_cover = [](int n) { return "/other/" + std::to_string(n) + ".png"; };
    for (int n = 1; n <= 3; ++n)
        site_.answer_with(other_cover(n), other, "image/png");
    site_.answer_with(search_path,
                      search_answer_of(3, [&](int n) { return picture_host(other_cover(n)); }));
    search("洛天依");
    ASSERT_EQ(kit_->row_list(results).row_count(), 3);
    ASSERT_TRUE(covers_filled(3));

    // The first search's held covers are answered now: it was stopped and asks for no more.
    site_.release_pictures();
    ASSERT_TRUE(wait_until([this] { return site_.pictures_held() == 0; }, 10000));
    // Only the four requests the first search had open were made; once stopped, it asks for none
    // of its other 16. Its late answers must not replace the second search's three covers.
    EXPECT_EQ(picture_requests(), 4u);
    ASSERT_EQ(kit_->row_list(results).row_count(), 3);
    for (int tile = 0; tile < 3; ++tile)
        EXPECT_EQ(cover(tile), other) << tile;
}

TEST_F(SearchPageTest, MenuPagingKeepsWithinThePages)
{
    open();
    // Before any search a page command has nowhere to go and says so.
    menu(next_page);
    EXPECT_EQ(new_tips(), Texts{"请先搜索视频"});
    search("洛天依");
    // new_tips() discards the search's own tip so each step sees only its own.
    new_tips();
    // Each step: the command, whether it loads, the page shown afterwards and, when it does not
    // load, the tip that says why.
    struct Step
    {
        const char* name;
        int item;
        bool loads;
        const char* indicator;
        const char* tip;
    };
    // Starting on page 1 of 50, moves past either end are refused with a tip and leave the
    // indicator as it was. The loading steps reach pages 2, 50, 49 and 1.
    const Step steps[] = {
        {"first page on page 1", first_page, false, "第1页/共50页", "已经是第一页"},
        {"previous page on page 1", previous_page, false, "第1页/共50页", "已经是第一页"},
        {"next page", next_page, true, "第2页/共50页", nullptr},
        {"last page", last_page, true, "第50页/共50页", nullptr},
        {"next page on the last page", next_page, false, "第50页/共50页", "已经是最后一页"},
        {"last page on the last page", last_page, false, "第50页/共50页", "已经是最后一页"},
        {"previous page", previous_page, true, "第49页/共50页", nullptr},
        {"first page", first_page, true, "第1页/共50页", nullptr},
    };
    for (const auto& step : steps) {
        if (step.loads) {
            load([&] { menu(step.item); });
            new_tips();
        } else {
            menu(step.item);
            EXPECT_EQ(new_tips(), Texts{step.tip}) << step.name;
            // A load disables both buttons as it starts: none started.
            EXPECT_TRUE(idle()) << step.name;
        }
        EXPECT_EQ(kit_->label(page_indicator).text(), step.indicator) << step.name;
    }
    // Only loading steps add requests: the initial search asked page 1, then next, last, previous
    // and first asked 2, 50, 49 and 1.
    EXPECT_EQ(pages_asked(), (std::vector<std::string>{"1", "2", "50", "49", "1"}));
}

TEST_F(SearchPageTest, InvalidJumpsAreRefused)
{
    open();
    kit_->edit_box(page_box).set_text("1");
    // Before any search there are no pages, so even "1" is refused.
    EXPECT_EQ(message_of([] { click(jump_button); }), "您输入的页码无效，请重新输入。")
        << "no search yet";
    search("洛天依");
    // 0, -1 and 51 fall outside 1 to 50, and "abc" and the empty string are not numbers. Each
    // brings the message box, starts no load and leaves page 1 shown, so only the first search's
    // request exists.
    for (const char* typed : {"0", "-1", "51", "abc", ""}) {
        kit_->edit_box(page_box).set_text(typed);
        EXPECT_EQ(message_of([] { click(jump_button); }), "您输入的页码无效，请重新输入。")
            << typed;
        // A load disables both buttons as it starts: none started.
        EXPECT_TRUE(idle()) << typed;
        EXPECT_EQ(kit_->label(page_indicator).text(), "第1页/共50页") << typed;
    }
    EXPECT_EQ(pages_asked(), std::vector<std::string>{"1"});

    kit_->edit_box(page_box).set_text("7");
    load([] { click(jump_button); });
    EXPECT_EQ(kit_->label(page_indicator).text(), "第7页/共50页");
}

TEST_F(SearchPageTest, FailedSearchesSaySo)
{
    struct Case
    {
        const char* name;
        std::string answer;
        int tiles;
        const char* tip;
    };
    // Each answer is searched in turn: a failure shows no tiles and its tip, and every search must
    // end with the progress bar at 0.
    const Case cases[] = {
        {"not JSON", "<html>412</html>", 0, "未搜索到视频"},
        {"error code", R"({"code":-400,"message":"请求错误"})", 0, "未搜索到视频"},
        {"refused by the risk control", R"({"code":-412,"message":"请求被拦截"})", 0,
         "请求被站点风控拦截，请稍后再试"},
        {"no result groups", R"({"code":0,"data":{"numPages":3}})", 0, "未搜索到视频"},
        {"strings for numbers",
         R"({"code":"0","data":{"numPages":"4","result":[{},{},{},{},{},{},{},{},)"
         R"({"data":[{"bvid":"BV1","play":"123456","pubdate":"1594559234",)"
         R"("mid":"7","pic":"//127.0.0.1:1/x.jpg"}]}]}})",
         1, "搜索结果加载完成"},
    };
    open();
    for (const auto& c : cases) {
        site_.answer_with(search_path, c.answer);
        search("洛天依");
        EXPECT_EQ(kit_->row_list(results).row_count(), c.tiles) << c.name;
        EXPECT_EQ(new_tips(), Texts{c.tip}) << c.name;
        EXPECT_EQ(kit_->progress_bar(progress_bar).position(), 0) << c.name;
    }
    // These come from the last case, which sends numbers as strings. Play "123456" shows as
    // "12.35万", pubdate still becomes a date, and numPages "4" gives 4 pages.
    EXPECT_EQ(cell(0, 3), "12.35万");
    EXPECT_EQ(cell(0, 5), "2020-07-12");
    EXPECT_EQ(kit_->label(page_indicator).text(), "第1页/共4页");
    // A failed search names no page.
    site_.answer_with(search_path, "<html>412</html>");
    // A failed search right after a successful one must empty the indicator.
    search("洛天依");
    EXPECT_EQ(kit_->label(page_indicator).text(), "");
}

TEST_F(SearchPageTest, NothingTypedAsksNothingAndSaysWhatIsMissing)
{
    open();
    // Both the empty box and the box still holding its hint count as nothing typed. Neither asks
    // the site, and the button stays enabled.
    for (const char* typed : {"", "请输入关键字"}) {
        kit_->edit_box(keyword_box).set_text(typed);
        click(search_button);
        EXPECT_EQ(new_tips(), Texts{"请输入关键字"}) << typed;
        EXPECT_TRUE(kit_->button(search_button).enabled()) << typed;
    }
    EXPECT_TRUE(site_.requests_to(search_path).empty());
}

TEST_F(SearchPageTest, HandOverCommandsFillTheTargetPage)
{
    struct Case
    {
        int item;
        int tab;
        const char* input;
        const char* asked_path; // what the target page asks the site for
    };
    // Each command moves from the search tab to its target tab and fills the target's address box
    // with row 0's BV number. The target page then asks the site for the path listed.
    const Case cases[] = {
        {parse_video, 1, "编辑框_视频解析_地址", "/x/web-interface/view"},
        {parse_cover, 3, "编辑框_封面解析_地址", "/video/BV1Hk4y1B7Cx"},
        {parse_comments, 4, "编辑框_弹幕解析_地址", "/x/web-interface/view"},
    };
    open();
    search("洛天依");
    new_tips(); // the search's own
    for (const auto& c : cases) {
        // Tab 2 and row 0 are set again on each pass because the previous command switched to
        // another tab.
        kit_->tabs("选择夹_Bilibili").set_current_page(2);
        kit_->row_list(results).set_current_row(0);
        const std::size_t before = site_.requests_to(c.asked_path).size();
        menu(c.item);
        EXPECT_EQ(kit_->tabs("选择夹_Bilibili").current_page(), c.tab) << c.input;
        EXPECT_EQ(kit_->edit_box(c.input).text(), "BV1Hk4y1B7Cx") << c.input;
        // The target page looks the video up on a worker; its tip says when it is done.
        EXPECT_TRUE(wait_until([&] { return !new_tips().empty(); }, 20000)) << c.input;
        EXPECT_GT(site_.requests_to(c.asked_path).size(), before) << c.input;
    }
}

TEST_F(SearchPageTest, WatchAndAuthorOpenTheSitePages)
{
    FakePrograms programs;
    // An xdg-open is registered that exits with 0 and records each run's arguments, one run per
    // line.
    programs.add("xdg-open", 0);
    const auto opened = [&programs] { return programs.arguments_of_every_run("xdg-open"); };
    open();
    search("洛天依");
    kit_->row_list(results).set_current_row(2);
    menu(watch_video);
    // Waiting for the first open before the second keeps the two runs in order. The expected
    // output is row 2's video page by BV number (cell 8), then its author space by the number in
    // cell 9.
    ASSERT_TRUE(wait_until([&] { return !opened().empty(); }, 5000));
    menu(author_page);
    const std::string expected = site_.base_url() + "/video/" + cell(2, 8) + "\n" +
                                 site_.base_url() + "/space/" + cell(2, 9) + "\n";
    EXPECT_TRUE(wait_until([&] { return opened() == expected; }, 5000)) << opened();
}
