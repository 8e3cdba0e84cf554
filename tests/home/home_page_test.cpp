// The home page's logic against a recording view: the carousel's item, switch bar and title bar,
// the picture-text entries, the quick-start entries, and the carousel's turns on the main
// window's timer (a fake kit's).
#include "home/carousel.h"
#include "home/home_page.h"
#include "services/tips.h"
#include "support/fake_kit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Object names the fake kit looks up: the main window, the page tabs (page 0 is the home page) and
// the timer whose ticks turn the carousel.
constexpr const char* main_window = "Tarnel";
constexpr const char* pages = "选择夹_页面";
constexpr const char* timer = "轮播时钟";

// Builds count items numbered from 1, each with its own title, address and picture text;
// items("轮播", 2) gives titles 轮播1 and 轮播2, which are what the view records.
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

// Keeps what the page shows last and its handlers, so the test acts as the user.
class RecordingHomeView : public HomeView
{
public:
    struct Button
    {
        bool chosen = false;
        int width = 0;
    };

    // A new bar resets every button to unchosen with width 0, so a later button the page does not
    // repaint shows up as wrong in expect_item.
    void show_switch_bar(int count, int left, int width, bool shown) override
    {
        buttons.assign(static_cast<std::size_t>(count), Button{});
        bar_left = left;
        bar_width = width;
        bar_shown = shown;
    }
    void show_carousel_item(const HomeItem& item) override { carousel_item = item.title; }
    // at() makes a button index outside the last bar throw instead of writing past the vector.
    void show_switch_button(int button, bool chosen, int width) override
    {
        buttons.at(static_cast<std::size_t>(button)) = {chosen, width};
    }
    void show_title_bar(bool shown) override { title_bar_shown = shown; }
    void show_entries(const std::vector<HomeItem>& shown) override { entries = shown; }

    void on_switch_click(std::function<void(int)> handler) override
    {
        switch_click = std::move(handler);
    }
    void on_picture_hover(std::function<void(bool)> handler) override
    {
        picture_hover = std::move(handler);
    }
    void on_picture_click(std::function<void()> handler) override
    {
        picture_click = std::move(handler);
    }
    void on_entry_click(std::function<void(int)> handler) override
    {
        entry_click = std::move(handler);
    }
    void on_quick_start_click(std::function<void(int)> handler) override
    {
        quick_start_click = std::move(handler);
    }

    std::vector<Button> buttons;
    // -1 marks a bar geometry that show_switch_bar has not set yet.
    int bar_left = -1;
    int bar_width = -1;
    bool bar_shown = false;
    std::string carousel_item;
    bool title_bar_shown = false;
    std::vector<HomeItem> entries;
    std::function<void(int)> switch_click;
    std::function<void(bool)> picture_hover;
    std::function<void()> picture_click;
    std::function<void(int)> entry_click;
    std::function<void(int)> quick_start_click;
};

// The home page alone, in a main window showing the home page.
class HomePageTest : public testing::Test
{
protected:
    // Each call starts from a fresh view and a main window on page 0, then replaces any earlier
    // page with a new one, so a single test can call it more than once.
    HomePage& show(int carousel_items, int entries)
    {
        view_ = RecordingHomeView{};
        kit_.load_window(main_window);
        kit_.tabs(pages).set_current_page(0);
        page_ = std::make_unique<HomePage>(view_, kit_, tips_, items("轮播", carousel_items),
                                           items("图文", entries));
        page_->show();
        return *page_;
    }

    // The carousel as the user sees it: the item and the chosen switch button.
    void expect_item(int item, const char* when)
    {
        EXPECT_EQ(view_.carousel_item, "轮播" + std::to_string(item)) << when;
        for (std::size_t button = 0; button < view_.buttons.size(); ++button) {
            const bool chosen = static_cast<int>(button) == item - 1;
            EXPECT_EQ(view_.buttons[button].chosen, chosen) << when << ", button " << button;
            EXPECT_EQ(view_.buttons[button].width,
                      chosen ? Carousel::selected_button_width : Carousel::button_width)
                << when << ", button " << button;
        }
    }

    FakeKit kit_;
    Tips tips_{kit_, ""};
    RecordingHomeView view_;
    std::unique_ptr<HomePage> page_;
};

} // namespace

TEST_F(HomePageTest, ShowsTheFirstItemTheSwitchBarAndThePictureTextEntries)
{
    show(3, 2);
    expect_item(1, "shown");
    EXPECT_EQ(view_.buttons.size(), 3U);
    EXPECT_EQ((std::vector<int>{view_.bar_left, view_.bar_width}), (std::vector<int>{342, 97}));
    EXPECT_TRUE(view_.bar_shown);
    // With several items, showing the page starts the carousel timer at its turn period.
    EXPECT_EQ(kit_.timer_period(main_window, timer), Carousel::turn_period_ms);

    ASSERT_EQ(view_.entries.size(), 2U);
    for (std::size_t entry = 0; entry < 2; ++entry)
        EXPECT_EQ(view_.entries[entry].title, "图文" + std::to_string(entry + 1));
}

TEST_F(HomePageTest, WithoutItemsTheSwitchBarHidesAndNothingTurns)
{
    // No item hides the bar and one item shows it, but neither case starts the timer, so its
    // period reads 0.
    for (int count : {0, 1}) {
        show(count, 0);
        EXPECT_EQ(view_.bar_shown, count == 1) << count << " items";
        EXPECT_EQ(kit_.timer_period(main_window, timer), 0) << count << " items";
    }
}

TEST_F(HomePageTest, QuickStartEntriesOpenTheirPages)
{
    show(1, 0);
    std::vector<MainPage> opened;
    page_->on_quick_start([&opened](MainPage page) { opened.push_back(page); });
    // Quick-start entries 0 to 3 map in order to these four pages.
    for (int entry = 0; entry < 4; ++entry)
        view_.quick_start_click(entry);
    EXPECT_EQ(opened, (std::vector<MainPage>{MainPage::VideoSite, MainPage::Music,
                                             MainPage::Wallpaper, MainPage::Downloads}));
}

TEST_F(HomePageTest, TheTitleBarShowsWhileTheMouseIsOverThePicture)
{
    show(2, 0);
    for (bool over : {true, false, true}) {
        view_.picture_hover(over);
        EXPECT_EQ(view_.title_bar_shown, over) << "over " << over;
    }
}

TEST_F(HomePageTest, TheCarouselTurnsOnlyWhileTheHomePageShowsAndWraps)
{
    HomePage& page = show(3, 0);
    // With page 2 showing, a tick leaves the index at 1; back on page 0, three ticks go to 2, then
    // 3, then wrap to 1.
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
    // Button 2 is the third button, so carousel_index, which counts from 1, becomes 3; the click
    // also restarts the timer once, as timer_starts shows.
    view_.switch_click(2);
    EXPECT_EQ(page.carousel_index(), 3);
    expect_item(3, "clicked");
    EXPECT_EQ(kit_.timer_starts(main_window, timer), starts + 1);
    EXPECT_EQ(kit_.timer_period(main_window, timer), Carousel::turn_period_ms);

    view_.switch_click(5); // no such button
    // An out-of-range button leaves the item and the timer start count unchanged.
    EXPECT_EQ(page.carousel_index(), 3);
    EXPECT_EQ(kit_.timer_starts(main_window, timer), starts + 1);
}
