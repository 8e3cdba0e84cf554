/*
 * Checks that the site tab control shows the open tab's title blue and the other four grey. This
 * holds whether the tab was open before VideoSiteTabs was built, was chosen by the user through
 * the fake control, or was chosen by show().
 */
#include "support/fake_kit.h"
#include "videosite/video_site_tabs.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr const char* site_tabs = "选择夹_Bilibili";
constexpr Argb grey = 0xFF696969;
constexpr Argb blue = 0xFF1E90FF;

// The title colours of the five tabs.
std::vector<Argb> colours(FakeKit& kit)
{
    std::vector<Argb> shown;
    for (int tab = 0; tab < 5; ++tab)
        shown.push_back(kit.fake(site_tabs).page_text_color(tab));
    return shown;
}

// Tab `open` blue, the others grey.
std::vector<Argb> open_tab(int open)
{
    std::vector<Argb> expected(5, grey);
    expected[static_cast<std::size_t>(open)] = blue;
    return expected;
}

} // namespace

TEST(VideoSiteTabs, TheOpenTabIsBlueWhoeverSwitches)
{
    FakeKit kit;
    // Set before construction, so VideoSiteTabs must colour the tab that is already open.
    kit.tabs(site_tabs).set_current_page(2);
    VideoSiteTabs tabs(kit);
    EXPECT_EQ(colours(kit), open_tab(2)) << "at creation";

    kit.fake(site_tabs).choose(4);
    EXPECT_EQ(colours(kit), open_tab(4)) << "the user switched";

    tabs.show(1);
    EXPECT_EQ(kit.tabs(site_tabs).current_page(), 1);
    EXPECT_EQ(colours(kit), open_tab(1)) << "a command switched";
}
