/*
 * Tests WallpaperHistory, which keeps copies of set wallpapers named by the MD5 of their contents,
 * and the previous-wallpaper action built on it. The fixture writes each fake picture as a
 * downloaded file and maps kept copies back to wallpaper numbers through those content names. The
 * history must hold ten copies at most, move a repeated wallpaper to the newest place and reject a
 * file that is not a picture. set_previous must set the earlier copy through gsettings even after
 * the downloads are deleted, and report when no earlier one remains.
 */
#include "data/file_paths.h"
#include "data/md5.h"
#include "platform/file_uri.h"
#include "services/tips.h"
#include "services/workers.h"
#include "support/fake_kit.h"
#include "support/fake_programs.h"
#include "support/fake_wallpaper_catalogue.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"
#include "wallpaper/wallpaper_actions.h"
#include "wallpaper/wallpaper_history.h"

#include <gtest/gtest.h>

namespace {

class WallpaperHistoryTest : public testing::Test
{
protected:
    // Wallpaper n's picture as a downloaded file.
    std::string downloaded(int wallpaper) const
    {
        const std::string path =
            (dir_ / "Wallpaper" / (std::to_string(wallpaper) + ".jpg")).string();
        ensure_directory((dir_ / "Wallpaper").string());
        write_file(path, FakeWallpaperCatalogue::picture(wallpaper));
        return path;
    }

    static std::string content_name(int wallpaper)
    {
        // Kept copies are matched by this hex digest of the picture bytes, so the same picture
        // always maps to the same name.
        return md5_hex(FakeWallpaperCatalogue::picture(wallpaper), false, true);
    }

    // The kept copies by their wallpapers' numbers, from the oldest.
    static std::string kept(const WallpaperHistory& history, int wallpapers)
    {
        // Numbers follow the order copies() returns, which the expectations read as oldest first;
        // copies matching no number in 1..wallpapers are skipped.
        std::string numbers;
        for (const std::string& copy : history.copies())
            for (int n = 1; n <= wallpapers; ++n)
                if (file_name_of(copy, false) == content_name(n))
                    numbers += std::to_string(n) + " ";
        return numbers;
    }

    TempDir dir_;
};

} // namespace

TEST_F(WallpaperHistoryTest, KeepsTheLastTenWallpapersSetOnceEach)
{
    WallpaperHistory history((dir_ / "Data" / "Recent").string());
    for (int n = 1; n <= 12; ++n)
        ASSERT_TRUE(history.remember(downloaded(n)));
    // Twelve remembered, ten kept: 1 and 2, the oldest, are dropped.
    EXPECT_EQ(kept(history, 12), "3 4 5 6 7 8 9 10 11 12 ");

    ASSERT_TRUE(history.remember(downloaded(5)));
    // Wallpaper 5 is not kept twice; it leaves its old place and becomes the last, and the count
    // stays at ten.
    EXPECT_EQ(kept(history, 12), "3 4 6 7 8 9 10 11 12 5 ") << "set again, it is the newest";

    write_file((dir_ / "page.html").string(), "<html>not found</html>");
    // An HTML page is refused, and the count stays at ten.
    EXPECT_FALSE(history.remember((dir_ / "page.html").string()));
    EXPECT_EQ(history.copies().size(), 10u);
}

TEST_F(WallpaperHistoryTest, ThePreviousWallpaperIsSetAgainFromItsCopy)
{
    const ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", "GNOME");
    const FakePrograms programs;
    programs.add("gsettings", 0);
    FakeKit kit;
    Tips tips(kit, "");
    Workers workers;
    const std::string copies = (dir_ / "Data" / "DesktopWallpaper").string() + "/";
    WallpaperActions actions(kit, tips, workers, {(dir_ / "Wallpaper").string() + "/", copies});
    // Two wallpapers were set, then their downloads went.
    actions.history()->remember(downloaded(1));
    actions.history()->remember(downloaded(2));
    std::filesystem::remove_all(dir_ / "Wallpaper");

    // Each tip is a numbered copy of the tip template, so tip n is the n-th tip shown.
    const auto tip = [&kit](int n) {
        return kit.fake("分组框_弹出提示_copy" + std::to_string(n)).text();
    };
    const auto finished = [&kit, &tip](int n) {
        return wait_until([&] {
            // Outcomes are posted to the window thread, so they must be run before any tip text
            // can appear.
            kit.run_posted();
            return !tip(n).empty();
        });
    };
    actions.set_previous();
    ASSERT_TRUE(finished(1));
    EXPECT_EQ(tip(1), "壁纸设置成功");
    EXPECT_NE(programs.arguments("gsettings").find(content_name(1)), std::string::npos)
        << programs.arguments("gsettings");
    // Going back to wallpaper 1 leaves only its copy kept; wallpaper 2 is no longer in the
    // history.
    EXPECT_EQ(kept(*actions.history(), 2), "1 ");

    // With a single copy left there is no earlier wallpaper, so the second tip reports that.
    actions.set_previous();
    ASSERT_TRUE(finished(2));
    EXPECT_EQ(tip(2), "没有上一张壁纸");
}
