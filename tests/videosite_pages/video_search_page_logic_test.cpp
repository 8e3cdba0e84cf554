// The video search page's logic against a recording view and the fake video site: what a search
// shows, the covers and their progress, failures, paging through the last search and page jumps.
#include "net/web_fetch.h"
#include "page_logic_fixture.h"
#include "services/tips.h"
#include "services/workers.h"
#include "support/fake_kit.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"
#include "videosite/search_page.h"
#include "videosite/site_answers.h"
#include "videosite/video_site_tabs.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

// The search endpoint; asked() reads the keyword and page of each request to it.
constexpr const char* search_path = "/x/web-interface/wbi/search/all/v2";
// The box's hint. Typing it counts as typing nothing, and it is also the tip a search with nothing
// typed gives.
constexpr const char* hint = "请输入关键字";

// Records what the page shows and keeps its handlers, so the test acts as the user.
class RecordingVideoSearchView : public VideoSearchView
{
public:
    struct Keyword
    {
        std::string text;
        bool hint = false;
        bool operator==(const Keyword&) const = default;
    };

    void show_keyword(const std::string& text, bool is_hint) override
    {
        keywords.push_back({text, is_hint});
    }
    // Only the latest state is kept; load() waits until both are true.
    void enable_search(bool enabled) override { search_enabled = enabled; }
    void enable_jump(bool enabled) override { jump_enabled = enabled; }
    void show_results(const std::vector<VideoSearchResult>& shown, const TileIcons&) override
    {
        // New results empty every cover, so each cover can be seen arriving in its own tile.
        results = shown;
        covers.assign(shown.size(), "");
    }
    void show_cover(int tile, const TilePicture& cover) override
    {
        // at() throws on a tile beyond the shown results.
        covers.at(static_cast<std::size_t>(tile)) = cover.bytes;
    }
    void show_page_indicator(const std::string& text) override { indicator = text; }
    void show_page_number(int page) override { page_number = page; }
    // The whole history, so a test can check the order in which the bar moved.
    void show_progress(int done, int total) override { progress.emplace_back(done, total); }

    void on_search(std::function<void(const std::string&)> handler) override
    {
        search = std::move(handler);
    }
    void on_keyword_focus(std::function<void(bool, const std::string&)> handler) override
    {
        keyword_focus = std::move(handler);
    }
    void on_jump(std::function<void(const std::string&)> handler) override
    {
        jump = std::move(handler);
    }
    void on_current_result(std::function<void(int)> handler) override
    {
        current_result = std::move(handler);
    }

    std::vector<Keyword> keywords;
    bool search_enabled = true;
    bool jump_enabled = true;
    std::vector<VideoSearchResult> results;
    Texts covers;
    std::string indicator;
    int page_number = 0;
    std::vector<std::pair<int, int>> progress;
    std::function<void(const std::string&)> search;
    std::function<void(bool, const std::string&)> keyword_focus;
    std::function<void(const std::string&)> jump;
    std::function<void(int)> current_result;
};

class VideoSearchPageLogic : public testing::Test
{
protected:
    // The covers' addresses ("//host/...") load over HTTPS only: the fake site serves it.
    VideoSearchPageLogic() { trust_extra_ca_file(certificates_.ca_file); }
    // Sets an empty CA file again, so a later test does not trust these certificates.
    ~VideoSearchPageLogic() override { trust_extra_ca_file({}); }

    // Runs `action`, which starts a load, and waits until its results are shown.
    bool load(const std::function<void()>& action)
    {
        // The wait ends once search and jump are both enabled after the action.
        action();
        return wait_until([this] {
            kit_.run_posted();
            return view_.search_enabled && view_.jump_enabled;
        });
    }

    // The texts of the tips shown since the last call, oldest first.
    Texts new_tips() { return tips_shown_since(kit_, tips_read_); }

    void menu(const std::string& title)
    {
        // Runs every entry with that title; an unknown title runs nothing.
        for (const MenuEntry& entry : menu_) {
            if (entry.title == title)
                entry.command();
        }
    }

    // The keyword and page of each search asked so far.
    Texts asked()
    {
        Texts searches;
        // Reads the keyword and page parameters of each request, so every search request must
        // carry both.
        for (const auto& request : site_.requests_to(search_path))
            searches.push_back(request.params.find("keyword")->second + " " +
                               request.params.find("page")->second);
        return searches;
    }

    TempDir certificates_dir_;
    TestCertificates certificates_ = make_test_certificates(certificates_dir_.path());
    FakeVideoSite site_{certificates_};
    SiteAccount account_;
    ManualPacingClock pacing_;
    // All three base addresses go to the fake site, and the time comes from std::time.
    VideoSiteClient client_{account_,
                            site_.base_url(),
                            site_.base_url(),
                            site_.base_url(),
                            [] { return std::time(nullptr); },
                            pacing_.clock()};
    FakeKit kit_;
    Tips tips_{kit_, ""};
    Workers workers_;
    RecordingVideoSearchView view_;
    int tips_read_ = 0;
    VideoSiteTabs tabs_{kit_};
    // What the hand-over commands asked each page to look up ("video BV1...").
    Texts handed_over_;
    // Each hand-over callback records its kind and the video's id, so one list shows what each
    // command asked for and in which order.
    SearchPage page_{
        view_,
        kit_,
        tips_,
        workers_,
        client_,
        "",
        SearchHandOver{
            tabs_, [this](const std::string& bvid) { handed_over_.push_back("video " + bvid); },
            [this](const std::string& bvid) { handed_over_.push_back("cover " + bvid); },
            [this](const std::string& bvid) { handed_over_.push_back("comments " + bvid); }}};
    std::vector<MenuEntry> menu_ = page_.menu_entries();
};

TEST_F(VideoSearchPageLogic, ASearchShowsItsResults)
{
    using Keyword = RecordingVideoSearchView::Keyword;
    EXPECT_EQ(view_.keywords, (std::vector<Keyword>{{hint, true}}));
    // One search; its results, indicator and kept query are checked below.
    ASSERT_TRUE(load([this] { view_.search("洛天依 live"); }));
    EXPECT_EQ(new_tips(), Texts{"搜索结果加载完成"});
    ASSERT_EQ(view_.results.size(), 3u);
    EXPECT_EQ(view_.results[0],
              (VideoSearchResult{"【洛天依】2020.7.12洛天依生日会", "26.94万", "2020-07-12",
                                 "洛天依", "BV1Hk4y1B7Cx", "36081646"}));
    EXPECT_EQ(view_.indicator, "第1页/共50页");
    EXPECT_EQ(view_.page_number, 1);
    EXPECT_EQ(page_.query(), (SearchQuery{1, 20, 50, 1000}));
}

TEST_F(VideoSearchPageLogic, CoversComeOneByOneWithTheBarCountingThem)
{
    ASSERT_TRUE(load([this] { view_.search("洛天依"); }));
    ASSERT_TRUE(wait_until([this] {
        kit_.run_posted();
        // Six progress calls make one full load with three covers.
        return view_.progress.size() == 6;
    }));
    EXPECT_TRUE(view_.covers == Texts(3, FakeVideoSite::picture()));
    // The bar empties as the load starts, counts the covers and empties after the last.
    EXPECT_EQ(view_.progress,
              (std::vector<std::pair<int, int>>{{0, 0}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 3}}));
}

TEST_F(VideoSearchPageLogic, NothingTypedAndFailedSearchesSaySo)
{
    // Both empty input and the hint text count as nothing typed: a tip, the button stays on, and
    // no request goes out.
    for (const char* typed : {"", hint}) {
        view_.search(typed);
        EXPECT_EQ(new_tips(), Texts{hint}) << typed;
        EXPECT_TRUE(view_.search_enabled) << typed;
    }
    EXPECT_EQ(asked(), Texts{});

    ASSERT_TRUE(load([this] { view_.search("洛天依"); }));
    new_tips();
    // Every later search gets this error answer.
    site_.answer_with(search_path, R"({"code":-400,"message":"请求错误"})");
    ASSERT_TRUE(load([this] { view_.search("洛天依"); }));
    // An error answer tips "no video found" and leaves no results.
    EXPECT_EQ(new_tips(), Texts{"未搜索到视频"});
    EXPECT_EQ(view_.results, std::vector<VideoSearchResult>{});
    // A failed search names no page.
    EXPECT_EQ(view_.indicator, "");
}

TEST_F(VideoSearchPageLogic, PagingAndJumpsGoThroughTheLastSearch)
{
    // Before any search, paging has no query and only tips.
    menu("下一页");
    EXPECT_EQ(new_tips(), Texts{"请先搜索视频"});
    ASSERT_TRUE(load([this] { view_.search("洛天依"); }));
    new_tips();
    struct Step
    {
        const char* name;
        std::function<void()> act;
        const char* indicator;
        const char* tip; // when it does not load
    };
    // Each step either loads a page or only tips. The two steps at an edge of the range send
    // nothing, so load() returns as soon as the buttons are found enabled.
    const Step steps[] = {
        {"previous page on page 1", [this] { menu("上一页"); }, "第1页/共50页", "已经是第一页"},
        {"next page", [this] { menu("下一页"); }, "第2页/共50页", nullptr},
        {"last page", [this] { menu("尾页"); }, "第50页/共50页", nullptr},
        {"next page on the last page", [this] { menu("下一页"); }, "第50页/共50页",
         "已经是最后一页"},
        {"jump to 7", [this] { view_.jump("7"); }, "第7页/共50页", nullptr},
        {"first page", [this] { menu("首页"); }, "第1页/共50页", nullptr},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(load(step.act)) << step.name;
        EXPECT_EQ(view_.indicator, step.indicator) << step.name;
        EXPECT_EQ(new_tips(), step.tip ? Texts{step.tip} : Texts{"搜索结果加载完成"}) << step.name;
    }
    // Only loading steps asked the site: page 1 at first, then 2, 50, 7 and 1; both edge steps are
    // missing.
    EXPECT_EQ(asked(), (Texts{"洛天依 1", "洛天依 2", "洛天依 50", "洛天依 7", "洛天依 1"}));

    // "0" and "51" lie outside the 50 pages, "abc" is no number and "" is empty. Each opens a
    // message box, leaves jump enabled and sends nothing.
    for (const char* typed : {"0", "51", "abc", ""}) {
        view_.jump(typed);
        EXPECT_TRUE(view_.jump_enabled) << typed;
        EXPECT_EQ(kit_.messages().back().text, "您输入的页码无效，请重新输入。") << typed;
    }
    EXPECT_EQ(asked().size(), 5u);
}

TEST_F(VideoSearchPageLogic, HandOverCommandsTakeTheCurrentTilesVideo)
{
    ASSERT_TRUE(load([this] { view_.search("洛天依"); }));
    // The current tile decides which video the commands hand over.
    view_.current_result(0);
    for (const char* command : {"解析此视频", "解析此封面", "解析此弹幕"})
        menu(command);
    EXPECT_EQ(handed_over_,
              (Texts{"video BV1Hk4y1B7Cx", "cover BV1Hk4y1B7Cx", "comments BV1Hk4y1B7Cx"}));
    // Handing over also switches the video-site tab control to its page 4.
    EXPECT_EQ(kit_.fake("选择夹_Bilibili").current_page(), 4);
}

} // namespace
