#include "home/carousel.h"
#include "home/home_page.h"
#include "services/tips.h"
#include "support/fake_kit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* main_window = "Tarnel";
constexpr const char* pages = "选择夹_页面";
constexpr const char* picture_box = "图片框_轮播图";
constexpr const char* title_bar = "分组框_广告标题";
constexpr const char* switch_bar = "工具条_轮播切换组";
constexpr const char* entries_list = "列表框_图文广告";
constexpr const char* timer = "轮播时钟";

std::vector<HomeItem> items(const std::string& prefix, int count)
{
    std::vector<HomeItem> made;
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        made.push_back({prefix + n, "https://example.invalid/" + n, "picture " + prefix + n,
                        static_cast<int>(0xFF336699)});
    }
    return made;
}

// The home page alone on a fake kit, in a main window showing the home page.
class HomePageTest : public testing::Test
{
protected:
    HomePage& show(int carousel_items, int entries)
    {
        kit_.load_window(main_window);
        kit_.tabs(pages).set_current_page(0);
        page_ = std::make_unique<HomePage>(kit_, tips_, items("轮播", carousel_items),
                                           items("图文", entries));
        page_->show();
        return *page_;
    }

    // The carousel as the user sees it: the picture, the title and the selected switch button.
    void expect_item(int item, const char* when)
    {
        const std::string n = std::to_string(item);
        EXPECT_EQ(kit_.fake(picture_box).picture(), "picture 轮播" + n) << when;
        EXPECT_EQ(kit_.fake(title_bar).text(), "轮播" + n) << when;
        const auto buttons = kit_.fake(switch_bar).toolbar_buttons();
        for (std::size_t button = 0; button < buttons.size(); ++button) {
            const bool selected = static_cast<int>(button) == item - 1;
            EXPECT_EQ(buttons[button].selected, selected) << when << ", button " << button;
            EXPECT_EQ(buttons[button].width,
                      selected ? Carousel::selected_button_width : Carousel::button_width)
                << when << ", button " << button;
        }
    }

    FakeKit kit_;
    Tips tips_{kit_, ""};
    std::unique_ptr<HomePage> page_;
};

} // namespace

TEST_F(HomePageTest, ShowsTheFirstItemTheSwitchBarAndThePictureTextEntries)
{
    show(3, 2);
    expect_item(1, "shown");
    EXPECT_EQ(kit_.fake(switch_bar).toolbar_buttons().size(), 3U);
    const KitRect bar = kit_.fake(switch_bar).rect();
    EXPECT_EQ((std::vector<int>{bar.left, bar.top, bar.width, bar.height}),
              (std::vector<int>{342, 290, 97, 9}));
    EXPECT_TRUE(kit_.fake(switch_bar).visible());
    EXPECT_EQ(kit_.timer_period(main_window, timer), Carousel::turn_period_ms);

    RowListView& entries = kit_.row_list(entries_list);
    ASSERT_EQ(entries.row_count(), 2);
    for (int row = 0; row < 2; ++row) {
        const std::string n = std::to_string(row + 1);
        EXPECT_EQ(entries.cell_text(row, 1), "图文" + n);
        EXPECT_EQ(entries.cell_picture(row, 0), "picture 图文" + n);
    }
    EXPECT_EQ(kit_.fake(entries_list).update_locks(), 0);
}

TEST_F(HomePageTest, WithoutItemsTheSwitchBarHidesAndNothingTurns)
{
    for (int count : {0, 1}) {
        show(count, 0);
        EXPECT_EQ(kit_.fake(switch_bar).visible(), count == 1) << count << " items";
        EXPECT_EQ(kit_.timer_period(main_window, timer), 0) << count << " items";
    }
}

TEST_F(HomePageTest, QuickStartEntriesOpenTheirPagesFromPictureTitleAndNote)
{
    show(1, 0);
    std::vector<MainPage> opened;
    page_->on_quick_start([&opened](MainPage page) { opened.push_back(page); });
    const std::pair<const char*, MainPage> entries[] = {{"1", MainPage::VideoSite},
                                                        {"2", MainPage::Music},
                                                        {"3", MainPage::Wallpaper},
                                                        {"4", MainPage::Downloads}};
    for (const auto& [entry, page] : entries) {
        for (const std::string part :
             {"图片框_首页功能", "标签_首页功能标题", "标签_首页功能说明"}) {
            opened.clear();
            kit_.fake(part + entry).click();
            EXPECT_EQ(opened, std::vector<MainPage>{page}) << part << entry;
        }
    }
}

TEST_F(HomePageTest, TheTitleBarShowsWhileTheMouseIsOverThePicture)
{
    show(2, 0);
    for (int state : {1, 0, 1}) {
        kit_.fake(picture_box).hover(state);
        EXPECT_EQ(kit_.fake(title_bar).visible(), state == 1) << "hover " << state;
    }
}

TEST_F(HomePageTest, TheCarouselTurnsOnlyWhileTheHomePageShowsAndWraps)
{
    HomePage& page = show(3, 0);
    kit_.tabs(pages).set_current_page(2);
    ASSERT_TRUE(kit_.fire_timer(main_window, timer));
    EXPECT_EQ(page.carousel_index(), 1) << "turned while another page showed";
    expect_item(1, "on another page");

    kit_.tabs(pages).set_current_page(0);
    for (int expected : {2, 3, 1}) {
        ASSERT_TRUE(kit_.fire_timer(main_window, timer));
        EXPECT_EQ(page.carousel_index(), expected);
        expect_item(expected, "turned");
    }
}

TEST_F(HomePageTest, ASwitchClickShowsItsItemAndRestartsThePeriod)
{
    HomePage& page = show(3, 0);
    const int starts = kit_.timer_starts(main_window, timer);
    kit_.fake(switch_bar).click_button(2);
    EXPECT_EQ(page.carousel_index(), 3);
    expect_item(3, "clicked");
    EXPECT_EQ(kit_.timer_starts(main_window, timer), starts + 1);
    EXPECT_EQ(kit_.timer_period(main_window, timer), Carousel::turn_period_ms);

    kit_.fake(switch_bar).click_button(5); // no such button
    EXPECT_EQ(page.carousel_index(), 3);
    EXPECT_EQ(kit_.timer_starts(main_window, timer), starts + 1);
}
