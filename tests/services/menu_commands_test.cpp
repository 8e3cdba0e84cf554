/*
 * Tests MenuCommands on a fake kit. A popup menu is bound to a row list and runs its entries by
 * index or by a kit click. A right click on its list pops it, a list and a menu kind each take one
 * menu, a rows-only menu ignores empty space, and a menu without a list is popped on request. In
 * the kit, the Music menu shows as 3 and the Wallpaper menu as 4, as the clicks and the popped
 * lists below show.
 */
#include "data/file_paths.h"
#include "services/menu_commands.h"
#include "support/fake_kit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The names of the list controls in the loaded window, used exactly as they stand.
constexpr const char* music_list = "列表框_音乐解析";
constexpr const char* wallpaper_list = "列表框_壁纸";

std::string icon_dir()
{
    return std::string(TARNEL_RUN_DIR_PATH) + "/Skin/Image/Icon/";
}

class MenuCommandsTest : public testing::Test
{
protected:
    // menus_ is built before this body runs, so the window is loaded after MenuCommands exists but
    // before any menu is created.
    MenuCommandsTest() { kit_.load_window("Tarnel"); }

    // Records the name of each command run.
    std::function<void()> record(std::string name)
    {
        // The name is copied into the command, so the recorded string does not depend on the
        // caller's argument.
        return [this, name] { ran_.push_back(name); };
    }

    FakeKit kit_;
    MenuCommands menus_{kit_, icon_dir(), "menu skin"};
    std::vector<std::string> ran_;
};

} // namespace

TEST_F(MenuCommandsTest, AMenuItemRunsTheCommandOfItsOwnEntry)
{
    menus_.create(PopupMenu::Music, kit_.row_list(music_list),
                  {{"试听音乐", "", record("试听音乐")},
                   MenuEntry::separator(),
                   {"继续加载", "", record("继续加载")}});
    menus_.create(PopupMenu::Wallpaper, kit_.row_list(wallpaper_list),
                  {{"继续加载", "", record("wrong menu")}});
    // Indices count every entry, separators included, so 2 is the third entry.
    menus_.run(PopupMenu::Music, 2);
    menus_.run(PopupMenu::Music, 1); // a separator runs nothing
    menus_.run(PopupMenu::Music, 7); // nor does an item the menu does not have
    EXPECT_EQ(ran_, std::vector<std::string>{"继续加载"});

    // Kit clicks use the kit's menu number and entry index: entry 0 of menu 3 runs the first Music
    // entry.
    kit_.click_menu(3, 0); // a click on the menu the kit shows
    kit_.click_menu(4, 0);
    EXPECT_EQ(ran_, (std::vector<std::string>{"继续加载", "试听音乐", "wrong menu"}));
}

TEST_F(MenuCommandsTest, TheMenuShowsItsTitlesAndPopsUpOnARightClickOnItsList)
{
    menus_.create(PopupMenu::Music, kit_.row_list(music_list),
                  {{"试听音乐", "Music/Menu/Music.png", {}}, MenuEntry::separator()});
    EXPECT_EQ(kit_.menu_item_title(3, 0), "试听音乐");
    // A separator shows an empty title.
    EXPECT_EQ(kit_.menu_item_title(3, 1), "");

    // The wallpaper list has no menu, so its right click pops nothing. A click on the music list's
    // empty space (-1) still pops the Music menu, since that menu is not rows-only.
    kit_.fake(wallpaper_list).right_click(0);
    EXPECT_TRUE(kit_.popped_menus().empty());
    kit_.fake(music_list).right_click(-1);
    EXPECT_EQ(kit_.popped_menus(), std::vector<int>{3});
}

TEST_F(MenuCommandsTest, AListOrAMenuTakesOneMenuOnly)
{
    EXPECT_TRUE(menus_.create(PopupMenu::Music, kit_.row_list(music_list),
                              {{"试听音乐", "", record("试听音乐")}}));
    // Neither the same list nor the same menu is handed to a second creator.
    EXPECT_FALSE(menus_.create(PopupMenu::Wallpaper, kit_.row_list(music_list),
                               {{"下一页", "", record("下一页")}}));
    // The Music kind is refused even on a new list, so only the first creation's entry runs and
    // only menu 3 pops.
    EXPECT_FALSE(menus_.create(PopupMenu::Music, kit_.row_list(wallpaper_list),
                               {{"下一页", "", record("下一页")}}));
    kit_.click_menu(3, 0);
    menus_.run(PopupMenu::Wallpaper, 0);
    EXPECT_EQ(ran_, std::vector<std::string>{"试听音乐"});
    kit_.fake(wallpaper_list).right_click(0);
    kit_.fake(music_list).right_click(0);
    EXPECT_EQ(kit_.popped_menus(), std::vector<int>{3});
}

TEST_F(MenuCommandsTest, AMenuForRowsOnlyIgnoresClicksOnEmptySpace)
{
    menus_.create(PopupMenu::Wallpaper, kit_.row_list(wallpaper_list),
                  {{"预览壁纸", "", record("预览壁纸")}}, MenuPopup{.rows_only = true});
    kit_.fake(wallpaper_list).right_click(-1);
    EXPECT_TRUE(kit_.popped_menus().empty());
    kit_.fake(wallpaper_list).right_click(2);
    EXPECT_EQ(kit_.popped_menus(), std::vector<int>{4});
}

TEST_F(MenuCommandsTest, AMenuWithoutAListPopsUpWhenItsPageAsks)
{
    // This create has no list, so no right click is tied to this menu.
    EXPECT_TRUE(menus_.create(PopupMenu::Wallpaper, {{"预览壁纸", "", record("预览壁纸")}}));
    EXPECT_FALSE(menus_.create(PopupMenu::Wallpaper, {{"下一页", "", record("下一页")}}));
    // The kind is already taken, so even a version bound to a list is refused, and the list's
    // right click pops nothing.
    EXPECT_FALSE(menus_.create(PopupMenu::Wallpaper, kit_.row_list(wallpaper_list),
                               {{"下一页", "", record("下一页")}}));
    kit_.fake(wallpaper_list).right_click(0);
    EXPECT_TRUE(kit_.popped_menus().empty());
    menus_.pop_up(PopupMenu::Wallpaper);
    EXPECT_EQ(kit_.popped_menus(), std::vector<int>{4});
    kit_.click_menu(4, 0);
    EXPECT_EQ(ran_, std::vector<std::string>{"预览壁纸"});
}
