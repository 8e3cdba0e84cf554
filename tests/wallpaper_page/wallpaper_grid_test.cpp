/*
 * Drives the wallpaper page inside the running window against the fake catalogue, through the
 * shared page fixture. The tests check the first load of the newest wallpapers and the single
 * category load on the first visit to the page. They also cover choosing a category, paging that
 * stops at the catalogue's end, progress measured against a full page of 27, and tiles whose
 * thumbnail fails. The last test checks the rotation controls wired to the real check box and line
 * edit.
 */
#include "wallpaper_page_fixture.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>

using namespace wallpaper_ui;

namespace {

QSize picture_size(const std::string& bytes)
{
    // Decodes a cell's picture bytes so their pixel size can be compared, 240 by 170 for the first
    // tile.
    return QImage::fromData(QByteArray::fromStdString(bytes)).size();
}

} // namespace

TEST_F(WallpaperPageTest, TheWindowLoadsTheNewestWallpapersAndTheFirstVisitTheCategories)
{
    open();
    // Opening the window asks only for start 1 of the newest list.
    EXPECT_EQ(starts_asked(), std::vector<std::string>{"1"});
    EXPECT_EQ(list_requests().back().params["a"], "getAppsByOrder");
    ASSERT_EQ(tiles(), 27);
    EXPECT_EQ(status(), "当前 第 1 页");
    EXPECT_EQ(resolution(0), "1920x1080");
    EXPECT_EQ(resolution(1), "3840x2160");
    EXPECT_EQ(picture_size(kit_->row_list(grid).cell_picture(0, 0)), QSize(240, 170));
    EXPECT_EQ(page().wallpapers().size(), 27u);

    // Page 3 holds the wallpaper grid; the first visit starts the category load the wait below
    // covers.
    app_->main_window()->navigate(3);
    ASSERT_TRUE(
        wait_until([this] { return kit_->combo_box(categories_box).item_count() == 19; }, 20000));
    ComboBoxView& box = kit_->combo_box(categories_box);
    EXPECT_EQ(box.current_index(), 0);
    EXPECT_EQ(box.text(), "最新壁纸");
    EXPECT_EQ(box.item_data(10), "12");
    save_screenshot(window(), "wallpaper_grid");

    // A second visit asks for nothing more.
    app_->main_window()->navigate(0);
    app_->main_window()->navigate(3);
    EXPECT_FALSE(page().categories_loading());
    // Still only the requests made by opening and by the first visit; the second visit adds none.
    EXPECT_EQ(catalogue_.requests_to(list_path).size(), 2u);
}

TEST_F(WallpaperPageTest, ChoosingACategoryLoadsItsFirstPage)
{
    open();
    app_->main_window()->navigate(3);
    ASSERT_TRUE(
        wait_until([this] { return kit_->combo_box(categories_box).item_count() == 19; }, 20000));
    load([this] { menu(next_page); });
    // Start 28 is page two, so the category choice below must bring it back to 1.
    EXPECT_EQ(page().start(), 28);

    // Index 10 carries category 12 as its item data.
    load([] { widget<QComboBox>(categories_box)->setCurrentIndex(10); });
    const auto asked = list_requests().back().params;
    EXPECT_EQ(asked.at("a"), "getAppsByCategory");
    EXPECT_EQ(asked.at("cid"), "12");
    EXPECT_EQ(asked.at("start"), "1");
    EXPECT_EQ(page().start(), 1);
    EXPECT_EQ(status(), "当前 第 1 页");
    EXPECT_EQ(tiles(), 27);

    // Coming back to the page keeps the category the grid shows in the box.
    app_->main_window()->navigate(0);
    app_->main_window()->navigate(3);
    // Showing the page again does not reset the box to its first entry.
    EXPECT_EQ(kit_->combo_box(categories_box).current_index(), 10);
}

TEST_F(WallpaperPageTest, PagingStaysWithinTheCatalogue)
{
    open();
    // Each step: the command, whether it loads, then the start, the status and the tiles shown.
    struct Step
    {
        const char* name;
        int item;
        bool loads;
        int start;
        const char* status;
        int tiles;
    };
    // With 40 wallpapers, previous on page one does nothing and next loads 13 from 28. Next again
    // asks for 55, finds none, stays on page two and adds an end mark to the status. Previous then
    // reloads 27 from start 1.
    const Step steps[] = {
        {"previous on the first page", previous_page, false, 1, "当前 第 1 页", 27},
        {"next", next_page, true, 28, "当前 第 2 页", 13},
        {"next past the end", next_page, true, 28, "当前 第 2 页 已加载到最底", 13},
        {"previous", previous_page, true, 1, "当前 第 1 页", 27},
    };
    for (const auto& step : steps) {
        if (step.loads) {
            load([&] { menu(step.item); });
        } else {
            menu(step.item);
            // A load would have disabled the box at once.
            EXPECT_TRUE(kit_->combo_box(categories_box).enabled()) << step.name;
        }
        EXPECT_EQ(page().start(), step.start) << step.name;
        EXPECT_EQ(status(), step.status) << step.name;
        EXPECT_EQ(tiles(), step.tiles) << step.name;
    }
    EXPECT_EQ(resolution(0), "1920x1080") << "the first page is back";
    // Only the three loads ask; start 55 is asked although it returns nothing.
    EXPECT_EQ(starts_asked(), (std::vector<std::string>{"1", "28", "55", "1"}));
}

TEST_F(WallpaperPageTest, ProgressCountsAgainstAFullPage)
{
    // The last thumbnail is held back, so the progress text of the last tile stays on screen.
    struct Case
    {
        int wallpapers;
        const char* last_progress;
    };
    // The last tile's progress is its count over a full page of 27: 10 gives 10/27, shown as 37%,
    // and 27 gives 100%.
    for (const Case c : {Case{10, "正在加载 37%"}, Case{27, "正在加载 100%"}}) {
        catalogue_.set_wallpaper_count(c.wallpapers);
        catalogue_.hold_thumbnail(c.wallpapers);
        // The first case opens the window; the second reloads the open page with the new count.
        if (app_)
            page().start_load();
        else
            open_main_window({}, {});
        EXPECT_TRUE(wait_until([&] { return status() == c.last_progress; }, 20000))
            << c.wallpapers << ": " << status();
        // Releasing the held thumbnail lets the load finish so the tiles can be counted.
        catalogue_.release_thumbnails();
        wait_for_load();
        EXPECT_EQ(tiles(), c.wallpapers);
    }
}

TEST_F(WallpaperPageTest, ATileWhoseThumbnailFailsKeepsItsResolution)
{
    catalogue_.fail_thumbnail(2);
    open();
    ASSERT_EQ(tiles(), 27);
    // Row 1, wallpaper 2, has no picture but keeps its resolution, and row 2 still gets its
    // thumbnail.
    EXPECT_EQ(kit_->row_list(grid).cell_picture(1, 0), "");
    EXPECT_EQ(resolution(1), "3840x2160");
    EXPECT_FALSE(kit_->row_list(grid).cell_picture(2, 0).empty());
}

TEST_F(WallpaperPageTest, TheRotationControlsTurnItOnAndKeepItsIntervalWithinBounds)
{
    open();
    app_->main_window()->navigate(3);
    auto* check_box = widget<QCheckBox>("复选框_自动更换壁纸");
    auto* interval = widget<QLineEdit>("编辑框_更换间隔");
    ASSERT_NE(check_box, nullptr);
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->text(), "30");

    QTest::mouseClick(check_box, Qt::LeftButton);
    EXPECT_TRUE(page().rotation().settings().enabled);
    // 3 is below the 5-minute floor; Return commits it, and the box is rewritten with the clamped
    // value.
    interval->setText("3");
    QTest::keyClick(interval, Qt::Key_Return);
    EXPECT_EQ(page().rotation().settings().interval_minutes, 5);
    EXPECT_EQ(interval->text(), "5");
}
