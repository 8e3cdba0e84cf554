// Lookups and searches run on workers: the window keeps answering while a site holds them, and
// closing the program during a search stops its outstanding fetches.
#include "site_pages_fixture.h"
#include "support/raw_listener.h"
#include "videosite/personal_page.h"
#include "videosite/video_site_tabs.h"

#include <QTimer>
#include <chrono>
#include <functional>
#include <string>

namespace {

// The main window with the video site's hosts at a listener that accepts every connection,
// reads the request and never answers.
class MuteSiteTest : public SitePagesTest
{
protected:
    Endpoints chosen_endpoints(Endpoints configured) const override
    {
        configured.video_api = configured.video_web = configured.video_comment = mute_.url();
        configured.passport = mute_.url();
        return configured;
    }

    // True once the window has run a timer posted now.
    bool window_answers()
    {
        bool ticked = false;
        QTimer::singleShot(0, window(), [&ticked] { ticked = true; });
        return wait_until([&] { return ticked; }, 20000);
    }

    RawListener mute_{RawListener::Behaviour::Mute};
};

// A search answer of six videos whose covers are at `cover_host` ("//127.0.0.1:port").
std::string search_answer_with_covers_at(const std::string& cover_host)
{
    std::string videos;
    for (const char* id : {"1", "2", "3", "4", "5", "6"}) {
        videos += std::string(videos.empty() ? "" : ",") + R"({"bvid":"BV1xx411c7m)" + id +
                  R"(","author":"作者","mid":1,"title":"视频","pic":")" + cover_host + "/" + id +
                  R"(.jpg","play":1,"pubdate":1594559234,"duration":"1:00"})";
    }
    return R"({"code":0,"data":{"numPages":1,"numResults":6,"result":[{},{},{},{},{},{},{},{},)"
           R"({"result_type":"video","data":[)" +
           videos + "]}]}}";
}

} // namespace

TEST_F(MuteSiteTest, LookupsLeaveTheWindowAnsweringWithTheirButtonDisabled)
{
    struct Case
    {
        int tab;
        const char* input;
        const char* button;
        const char* failure_tip;
    };
    const Case cases[] = {
        {1, "编辑框_视频解析_地址", "按钮_视频解析_解析", site_unreached_text},
        {3, "编辑框_封面解析_地址", "按钮_封面解析_解析", site_unreached_text},
        {4, "编辑框_弹幕解析_地址", "按钮_弹幕解析_解析", site_unreached_text},
    };
    Application& app = open();
    app.main_window()->navigate(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        app.main_window()->video_site_tabs().show(c.tab);
        const int asked = mute_.requests_read();
        kit_->edit_box(c.input).set_text("BV1xx411c7mD");
        click(c.button);
        EXPECT_FALSE(kit_->button(c.button).enabled());
        ASSERT_TRUE(wait_until([&] { return mute_.requests_read() > asked; }, 20000));

        // The site holds the lookup; the window still runs its timers.
        ASSERT_TRUE(window_answers());
        EXPECT_FALSE(kit_->button(c.button).enabled())
            << "the lookup ended before the site answered";

        // Once the site hangs up (on every request the lookup sends), the lookup fails.
        ASSERT_TRUE(wait_until(
            [&] {
                mute_.hang_up();
                return kit_->button(c.button).enabled();
            },
            20000));
        EXPECT_EQ(new_tips(), Texts{c.failure_tip});
    }
}

TEST_F(MuteSiteTest, SignInRequestsLeaveTheWindowAnswering)
{
    Application& app = open();
    app.main_window()->navigate(1);
    PersonalPage& page = *app.main_window()->personal_page();
    struct Case
    {
        const char* name;
        std::function<void()> start;
        Texts tips;
    };
    const Case cases[] = {
        {"new QR code", [&page] { page.start_qr_sign_in(); }, {site_unreached_text}},
        {"account", [&page] { page.sign_in_with_cookies("SESSDATA=x", false); }, {"扫码登录失败"}},
        {"log", [&page] { page.load_member_log(1, "SESSDATA=x"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int asked = mute_.requests_read();
        c.start();
        ASSERT_TRUE(wait_until([&] { return mute_.requests_read() > asked; }, 20000));
        ASSERT_TRUE(window_answers());
        EXPECT_TRUE(page.loading()) << "the request ended before the site answered";

        // Once the site hangs up (on every request sent), the request fails.
        ASSERT_TRUE(wait_until(
            [&] {
                mute_.hang_up();
                return !page.loading();
            },
            20000));
        EXPECT_EQ(new_tips(), c.tips);
    }
    // The new code never came: the page offers to try again.
    EXPECT_TRUE(kit_->label("标签_点击刷新二维码").visible());
}

// Each action of the video-site pages against a site that never answers ends at one deadline
// with the tip that says the site could not be reached: its first request holds the action until
// the deadline, and the requests after it are never sent.
TEST_F(MuteSiteTest, EachActionEndsAtOneDeadlineSayingTheSiteIsUnreachable)
{
    struct Case
    {
        int tab;
        const char* input;
        const char* button;
    };
    const Case cases[] = {
        // The browser ids, then the video.
        {1, "编辑框_视频解析_地址", "按钮_视频解析_解析"},
        // The signing keys, the browser ids, then the search.
        {2, "编辑框_视频搜索_关键字", "按钮_视频搜索_搜索"},
        // The video page, the browser ids, then the video.
        {3, "编辑框_封面解析_地址", "按钮_封面解析_解析"},
        // The browser ids, the video, then its comments.
        {4, "编辑框_弹幕解析_地址", "按钮_弹幕解析_解析"},
    };
    Application& app = open();
    app.video_site().set_action_time_limit(std::chrono::milliseconds(500));
    app.main_window()->navigate(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        app.main_window()->video_site_tabs().show(c.tab);
        const int asked = mute_.requests_read();
        kit_->edit_box(c.input).set_text("BV1xx411c7mD");
        click(c.button);
        ASSERT_TRUE(wait_until([&] { return kit_->button(c.button).enabled(); }, 20000));
        EXPECT_EQ(new_tips(), Texts{site_unreached_text});
        EXPECT_EQ(mute_.requests_read(), asked + 1);
    }

    PersonalPage& page = *app.main_window()->personal_page();
    const int asked = mute_.requests_read();
    page.start_qr_sign_in();
    ASSERT_TRUE(wait_until([&] { return !page.loading(); }, 20000));
    EXPECT_EQ(new_tips(), Texts{site_unreached_text});
    EXPECT_EQ(mute_.requests_read(), asked + 1);
    EXPECT_TRUE(kit_->label("标签_点击刷新二维码").visible());
}

TEST_F(SitePagesTest, ClosingDuringASearchStopsItsCoverFetches)
{
    RawListener covers(RawListener::Behaviour::Mute);
    const std::string cover_host = covers.url().substr(std::string("http:").size());
    site_.answer_with("/x/web-interface/wbi/search/all/v2",
                      search_answer_with_covers_at(cover_host.substr(0, cover_host.size() - 1)));
    open();
    kit_->edit_box("编辑框_视频搜索_关键字").set_text("洛天依");
    click("按钮_视频搜索_搜索");
    // The covers are asked for four at a time.
    ASSERT_TRUE(wait_until([&] { return covers.requests_read() == 4; }, 20000));

    // The program's exit waits for its workers: it returns once the cover fetches have stopped,
    // without asking for the last two covers.
    window()->close();
    app_.reset();
    EXPECT_EQ(covers.requests_read(), 4);
}
