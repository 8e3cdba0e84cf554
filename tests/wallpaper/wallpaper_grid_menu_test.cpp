/*
 * Checks that right-clicking the wallpaper grid pops up a menu only when a tile is hit. Row -1,
 * empty space, shows no menu, while row 0 shows exactly the Wallpaper popup.
 */
#include "services/menu_commands.h"
#include "services/tips.h"
#include "services/workers.h"
#include "support/fake_kit.h"
#include "wallpaper/wallpaper_page.h"

#include <gtest/gtest.h>

TEST(WallpaperGridMenu, OpensOnATileOnly)
{
    FakeKit kit;
    Tips tips(kit, "");
    Workers workers;
    MenuCommands menus(kit, "", "");
    // Nothing answers at these hosts; the test never starts a load.
    const WallpaperCatalog catalog("http://127.0.0.1:1", "http://127.0.0.1:1");
    const WallpaperPage page(kit, tips, workers, catalog, menus, {"", ""});

    kit.fake("列表框_壁纸").right_click(-1);
    EXPECT_TRUE(kit.popped_menus().empty()) << "empty space";
    kit.fake("列表框_壁纸").right_click(0);
    EXPECT_EQ(kit.popped_menus(), std::vector<int>{static_cast<int>(PopupMenu::Wallpaper)});
}
