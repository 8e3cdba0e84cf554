#include "support/raw_listener.h"
#include "wallpaper_page_fixture.h"

#include <algorithm>
#include <functional>

using namespace wallpaper_ui;
using namespace std::chrono_literals;

namespace {

constexpr const char* unreached_tip = "无法连接到壁纸服务器";

// The wallpaper page with both catalogue hosts at a listener that takes every request and never
// answers.
class MuteCatalogueTest : public WallpaperPageTest
{
protected:
    Endpoints chosen_endpoints(Endpoints configured) const override
    {
        const std::string host = mute_.url().substr(0, mute_.url().size() - 1);
        configured.wallpaper_content = configured.wallpaper_main = host;
        return configured;
    }

    RawListener mute_{RawListener::Behaviour::Mute};
};

} // namespace

// A page load is one action: a thumbnail that never comes holds it until its deadline, the
// thumbnails after it are never asked for, and the page shows all its tiles.
TEST_F(WallpaperPageTest, APageLoadEndsAtOneDeadline)
{
    catalogue_.hold_thumbnail(1);
    action_time_limit_ = 500ms;
    open();
    EXPECT_EQ(tiles(), 27);
    EXPECT_EQ(status(), "当前 第 1 页");
    EXPECT_EQ(catalogue_.requests_to("/thumb/").size(), 1u);
}

// Against a catalogue that never answers, the first page, loaded in the background, says in its
// status that it could not be read, without a tip (nobody asked for it yet). The visit's
// categories and the next page each end at their deadline with the tip that says the catalogue
// could not be reached, and the status never claims the catalogue ended there.
TEST_F(MuteCatalogueTest, EachLoadEndsAtItsDeadlineSayingTheCatalogueIsUnreachable)
{
    action_time_limit_ = 500ms;
    open_main_window({}, {});
    ASSERT_TRUE(wait_until([this] { return load_ended(); }, 20000));
    EXPECT_EQ(status(), "当前 第 1 页 读取失败");
    const Texts at_start = new_tips();
    EXPECT_EQ(std::count(at_start.begin(), at_start.end(), unreached_tip), 0);
    EXPECT_EQ(mute_.requests_read(), 1);

    struct Case
    {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"visit", [this] { app_->main_window()->navigate(3); }},
        {"next page", [this] { menu(next_page); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int asked = mute_.requests_read();
        c.act();
        EXPECT_EQ(tips_after_waiting(), Texts{unreached_tip});
        ASSERT_TRUE(wait_until([this] { return load_ended(); }, 20000));
        EXPECT_EQ(status(), "当前 第 1 页 读取失败");
        EXPECT_EQ(page().start(), 1);
        EXPECT_EQ(mute_.requests_read(), asked + 1);
    }
}
