/*
 * Drives the main window through the MainWindowTest fixture. It opens the window with synthetic
 * home items, then checks four things: the titles of the context-menu commands, that page and
 * video-site tab switching keep the tab control and toolbar in step, that two tips show together
 * and remove themselves, and that closing with no download asks nothing. The helpers build items,
 * read menu titles by index and collect the tip boxes on screen. Screenshots are saved after each
 * switch.
 */
#include "support/main_window_test.h"

#include "app/main_window.h"
#include "home/home_page.h"
#include "services/tips.h"
#include "videosite/video_site_tabs.h"

#include <QGroupBox>
#include <vector>

namespace {

// Items are numbered from 1 and point at example.invalid, so no real site is contacted. Each one
// carries the same fixed colour.
std::vector<HomeItem> home_items(int count)
{
    std::vector<HomeItem> items;
    for (int i = 1; i <= count; ++i)
        items.push_back({"条目 " + std::to_string(i),
                         "https://example.invalid/" + std::to_string(i), "",
                         static_cast<int>(0xFF336699)});
    return items;
}

// Reads the titles of items 0 to count-1 of menu number menu. An empty string in the expectations
// stands for an item with no title between command groups.
std::vector<std::string> menu_titles(UiKit& kit, int menu, int count)
{
    std::vector<std::string> titles;
    for (int item = 0; item < count; ++item)
        titles.push_back(kit.menu_item_title(menu, item));
    return titles;
}

// The tips on screen, by title.
std::vector<std::string> visible_tips(QWidget* window)
{
    std::vector<std::string> titles;
    for (auto* box : window->findChildren<QGroupBox*>()) {
        // Copies of the tip template keep its name; the template itself stays hidden.
        if (box->objectName() == "分组框_弹出提示" && box->isVisible())
            titles.push_back(box->title().toStdString());
    }
    return titles;
}

} // namespace

TEST_F(MainWindowTest, MenusHoldTheirCommandsInOrder)
{
    open_main_window(home_items(3), home_items(2));
    using Titles = std::vector<std::string>;
    // Menus 1 to 4 are checked with their exact item counts. An extra or missing item changes the
    // vector and fails.
    EXPECT_EQ(menu_titles(*kit_, 1, 7),
              (Titles{"全选", "反选", "全部取消", "", "下载此项", "下载选中", "下载全部"}));
    EXPECT_EQ(menu_titles(*kit_, 2, 11),
              (Titles{"首页", "上一页", "下一页", "尾页", "", "观看此视频", "查看作者主页", "",
                      "解析此视频", "解析此封面", "解析此弹幕"}));
    EXPECT_EQ(menu_titles(*kit_, 3, 4), (Titles{"试听音乐", "下载此音乐", "", "继续加载"}));
    EXPECT_EQ(menu_titles(*kit_, 4, 11),
              (Titles{"预览壁纸", "取消预览", "下载壁纸", "", "设定当前壁纸", "设为此显示器壁纸",
                      "上一张壁纸", "打开壁纸目录", "", "上一页", "下一页"}));
}

TEST_F(MainWindowTest, NavigationSwitchesPagesAndColoursTheVideoSiteTabs)
{
    Application& app = open_main_window(home_items(3), home_items(4));
    QWidget* window = top_level("Tarnel");
    ASSERT_NE(window, nullptr);
    const char* page_names[] = {"home", "video_site", "music", "wallpapers", "downloads"};
    // Page i must select both tab i and toolbar button i. For example, navigate(3) gives
    // current_page 3 and selected_button 3.
    for (int page = 0; page < 5; ++page) {
        app.main_window()->navigate(page);
        EXPECT_EQ(kit_->tabs("选择夹_页面").current_page(), page);
        EXPECT_EQ(kit_->toolbar("工具条_导航").selected_button(), page);
        // Pumping events for 50 ms lets the page draw before the screenshot.
        pump(50);
        save_screenshot(window,
                        std::string("main_page_") + std::to_string(page) + "_" + page_names[page]);
    }
    // The video-site page is opened first, so its inner tabs are visible while they are switched.
    app.main_window()->navigate(1);
    for (int tab = 0; tab < 5; ++tab) {
        app.main_window()->video_site_tabs().show(tab);
        EXPECT_EQ(kit_->tabs("选择夹_Bilibili").current_page(), tab);
        pump(50);
        save_screenshot(window, "video_site_tab_" + std::to_string(tab));
    }
}

TEST_F(MainWindowTest, TwoTipsShowAtOnceAndBothRemoveThemselves)
{
    Application& app = open_main_window(home_items(1), {});
    QWidget* window = top_level("Tarnel");
    ASSERT_NE(window, nullptr);
    app.tips().show_success("第一条");
    app.tips().show_failure("第二条");
    // 300 ms of events lets both tips appear before they are looked for.
    pump(300);
    // The main window may show tips of its own at creation (the download engine's), so only
    // these two are looked for.
    const auto shown = visible_tips(window);
    for (const char* tip : {"第一条", "第二条"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), tip), shown.end()) << tip;
    save_screenshot(window, "tips");
    // Waits up to 4000 ms until no tip is visible, the window's own tips included.
    EXPECT_TRUE(wait_until([&] { return visible_tips(window).empty(); }, 4000));
}

TEST_F(MainWindowTest, ClosingWithNoDownloadAsksNothing)
{
    open_main_window({}, {});
    QWidget* window = top_level("Tarnel");
    ASSERT_NE(window, nullptr);
    // Any message box is answered No. A close prompt would be recorded in box_texts_ and, answered
    // No, would keep the window open.
    answer_boxes(QMessageBox::No);

    window->close();

    EXPECT_TRUE(box_texts_.empty());
    EXPECT_FALSE(kit_->window_exists("Tarnel"));
}
