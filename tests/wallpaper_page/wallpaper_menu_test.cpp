/*
 * Runs the wallpaper menu commands through the page fixture against the fake catalogue, with
 * desktop programs run through FakePrograms. A download must write the picture once into the
 * wallpaper folder, then open it with dbus-send, keep names taken from the address inside that
 * folder, and write nothing when it fails. A preview shows one full-screen window at a time, which
 * Esc, the cancel command or setting the wallpaper closes. Setting the wallpaper runs gsettings,
 * reports its exit status and reuses the downloaded file. A right click on a tile makes it current
 * before the menu pops up.
 */
#include "data/file_paths.h"
#include "kit/qt/icon_list.h"
#include "support/fake_programs.h"
#include "support/tips_on_screen.h"
#include "wallpaper_page_fixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <filesystem>

using namespace wallpaper_ui;

namespace fs = std::filesystem;

namespace {

std::vector<std::string> files_in(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overload makes a missing folder give an empty list instead of throwing.
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

class WallpaperMenuTest : public WallpaperPageTest
{
protected:
    // Menu commands act on the current row, so this chooses the wallpaper they use.
    void choose(int tile) { kit_->row_list(grid).set_current_row(tile); }
    // Counts fetches of wallpaper n's full picture, which tells a reused file from a new download.
    int picture_requests(int wallpaper) const
    {
        return static_cast<int>(
            catalogue_.requests_to("/full/" + std::to_string(wallpaper) + ".jpg").size());
    }
    std::string wallpaper_dir() const { return app_->paths().wallpaper_dir; }
};

TEST_F(WallpaperMenuTest, DownloadWritesTheFileOnceThenShowsIt)
{
    open();
    FakePrograms programs;
    programs.add("dbus-send", 0);
    choose(0);
    menu(download);
    EXPECT_EQ(tips_after_waiting(), Texts{"壁纸下载成功"});
    EXPECT_EQ(read_file(wallpaper_dir() + "1.jpg"), FakeWallpaperCatalogue::picture(1));

    menu(download);
    // The file is already there, so this download only opens it through dbus-send, adds no tip and
    // fetches nothing more.
    ASSERT_TRUE(wait_until([&] { return programs.ran("dbus-send") && !has_children(); }, 20000));
    EXPECT_NE(programs.arguments("dbus-send").find("1.jpg"), std::string::npos);
    EXPECT_EQ(picture_requests(1), 1) << "the second download fetched again";
    EXPECT_TRUE(new_tips().empty());
}

TEST_F(WallpaperMenuTest, NamesFromTheAddressStayInsideTheWallpaperFolder)
{
    struct Case
    {
        const char* address_end;
        const char* file;
    };
    // Each address ends in a query whose path would climb out or be empty. The expected names show
    // how each is written: "/../x.jpg" as x.jpg, ".." as "_." and "/" as "_", all inside the
    // folder.
    const Case cases[] = {
        {"?to=/../x.jpg", "x.jpg"},
        {"?to=/..", "_."},
        {"?to=/", "_"},
    };
    for (int i = 0; i < 3; ++i)
        catalogue_.set_picture_url(i + 1, catalogue_.base_url() + "/full/" + std::to_string(i + 1) +
                                              ".jpg" + cases[i].address_end);
    open();
    // Two levels above the wallpaper folder; its listing must stay the same, so no download was
    // written higher up.
    const fs::path data = fs::path(wallpaper_dir()).parent_path().parent_path();
    const auto data_before = files_in(data);
    for (int i = 0; i < 3; ++i) {
        // The folder is emptied before each case so it holds only that case's file.
        fs::remove_all(wallpaper_dir());
        fs::create_directories(wallpaper_dir());
        choose(i);
        menu(download);
        EXPECT_EQ(tips_after_waiting(), Texts{"壁纸下载成功"}) << cases[i].address_end;
        EXPECT_EQ(files_in(wallpaper_dir()), std::vector<std::string>{cases[i].file})
            << cases[i].address_end;
    }
    EXPECT_EQ(files_in(data), data_before);
}

TEST_F(WallpaperMenuTest, AFailedDownloadWritesNothingAndSaysSo)
{
    // One address does not exist and the other answers with category JSON instead of a picture;
    // both must count as failed.
    const char* addresses[] = {"/full/none.jpg", "/index.php?a=getAllCategoriesV2"};
    for (int i = 0; i < 2; ++i)
        catalogue_.set_picture_url(i + 1, catalogue_.base_url() + addresses[i]);
    open();
    for (int i = 0; i < 2; ++i) {
        choose(i);
        menu(download);
        EXPECT_EQ(tips_after_waiting(), Texts{"壁纸下载失败"}) << addresses[i];
        EXPECT_TRUE(files_in(wallpaper_dir()).empty()) << addresses[i];
    }
}

TEST_F(WallpaperMenuTest, APreviewWhosePictureFailsOpensNothingAndSaysSo)
{
    catalogue_.set_picture_url(1, catalogue_.base_url() + "/full/none.jpg");
    open();
    choose(0);
    menu(preview);
    EXPECT_EQ(tips_after_waiting(), Texts{"壁纸预览失败"});
    // A picture that cannot be fetched leaves no preview open.
    EXPECT_FALSE(page().actions().preview_open());
}

TEST_F(WallpaperMenuTest, SettingTheWallpaperReportsWhatTheDesktopDid)
{
    const ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", "GNOME");
    open();
    struct Case
    {
        const char* name;
        int gsettings_exit;
        const char* tip;
    };
    // gsettings exiting with 0 gives the success tip and exiting with 1 the failure tip; it must
    // run in both cases.
    for (const Case c : {Case{"taken", 0, "壁纸设置成功"}, Case{"refused", 1, "壁纸设置失败"}}) {
        FakePrograms programs;
        programs.add("gsettings", c.gsettings_exit);
        choose(0);
        menu(set_wallpaper);
        EXPECT_EQ(tips_after_waiting(), Texts{c.tip}) << c.name;
        EXPECT_TRUE(programs.ran("gsettings")) << c.name;
    }
    // Two settings but one fetch: the second reuses 1.jpg from the wallpaper folder.
    EXPECT_EQ(picture_requests(1), 1) << "the downloaded file is used again";
    EXPECT_EQ(read_file(wallpaper_dir() + "1.jpg"), FakeWallpaperCatalogue::picture(1));
}

TEST_F(WallpaperMenuTest, WithoutAPictureNothingIsSet)
{
    const ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", "GNOME");
    catalogue_.set_picture_url(1, catalogue_.base_url() + "/full/none.jpg");
    open();
    FakePrograms programs;
    programs.add("gsettings", 0);
    choose(0);
    menu(set_wallpaper);
    EXPECT_EQ(tips_after_waiting(), Texts{"壁纸设置失败"});
    // With no picture to give it, gsettings is never run.
    EXPECT_FALSE(programs.ran("gsettings"));
}

TEST_F(WallpaperMenuTest, OneProgramPreviewAtATime)
{
    open();
    const auto previews = [] {
        std::vector<QWindow*> shown;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->objectName() == "Preview" && window->isVisible())
                shown.push_back(window);
        }
        return shown;
    };
    choose(0);
    menu(preview);
    EXPECT_EQ(tips_after_waiting(), Texts{"按 Esc 或单击关闭预览"});
    ASSERT_EQ(previews().size(), 1u);
    // The preview covers the whole screen it is on.
    EXPECT_EQ(previews()[0]->geometry(), previews()[0]->screen()->geometry());
    save_screenshot(window(), "wallpaper_preview_tip");

    choose(1);
    menu(preview);
    EXPECT_EQ(tips_after_waiting(), Texts{"按 Esc 或单击关闭预览"});
    // The second preview fetches wallpaper 2 and takes the place of the first window rather than
    // adding one.
    EXPECT_EQ(picture_requests(2), 1);
    EXPECT_EQ(previews().size(), 1u);

    menu(cancel_preview);
    EXPECT_FALSE(page().actions().preview_open());
    EXPECT_TRUE(previews().empty());

    // Esc closes it as well.
    menu(preview);
    EXPECT_EQ(tips_after_waiting(), Texts{"按 Esc 或单击关闭预览"});
    ASSERT_EQ(previews().size(), 1u);
    // Esc goes to the preview window itself; the wait allows for the close to take effect later.
    QTest::keyClick(previews()[0], Qt::Key_Escape);
    EXPECT_TRUE(wait_until([&] { return !page().actions().preview_open(); }, 5000));
}

TEST_F(WallpaperMenuTest, SettingTheWallpaperClosesThePreview)
{
    const ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", "GNOME");
    open();
    FakePrograms programs;
    programs.add("gsettings", 0);
    choose(0);
    menu(preview);
    EXPECT_EQ(tips_after_waiting(), Texts{"按 Esc 或单击关闭预览"});
    ASSERT_TRUE(page().actions().preview_open());
    menu(set_wallpaper);
    // Setting the wallpaper closes the preview at once, before its own tip arrives.
    EXPECT_FALSE(page().actions().preview_open());
    EXPECT_EQ(tips_after_waiting(), Texts{"壁纸设置成功"});
}

TEST_F(WallpaperMenuTest, ARightClickOnATileChoosesItAndPopsTheMenuUp)
{
    // Two tiles leave empty space near the grid's bottom right for the first click.
    catalogue_.set_wallpaper_count(2);
    open();
    // The grid is laid out once its page shows.
    app_->main_window()->navigate(3);
    ASSERT_TRUE(
        wait_until([this] { return kit_->combo_box(categories_box).item_count() == 19; }, 20000));
    const auto shown_menu = []() -> QMenu* {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<QMenu*>(top); shown && shown->isVisible())
                return shown;
        }
        return nullptr;
    };
    auto* tiles = widget<IconList>(grid);
    ASSERT_NE(tiles, nullptr);
    QWidget* area = tiles->viewport();
    QTest::mousePress(area, Qt::RightButton, {}, area->rect().bottomRight() - QPoint(5, 5));
    EXPECT_EQ(shown_menu(), nullptr) << "empty space";

    // Presses the centre of tile 1, which must pop the menu up and make row 1 current.
    QTest::mousePress(area, Qt::RightButton, {},
                      tiles->visualRect(tiles->model()->index(1, 0)).center());
    QMenu* popped = shown_menu();
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(popped->actions().at(download)->text(), "下载壁纸");
    EXPECT_EQ(kit_->row_list(grid).current_row(), 1);
    popped->close();
    // The command then acts on the row the click chose, so it downloads wallpaper 2.
    menu(download);
    EXPECT_EQ(tips_after_waiting(), Texts{"壁纸下载成功"});
    EXPECT_EQ(read_file(wallpaper_dir() + "2.jpg"), FakeWallpaperCatalogue::picture(2));
}
