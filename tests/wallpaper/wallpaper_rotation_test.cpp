#include "data/file_paths.h"
#include "data/md5.h"
#include "services/tips.h"
#include "services/workers.h"
#include "support/fake_kit.h"
#include "support/fake_programs.h"
#include "support/fake_wallpaper_catalogue.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"
#include "wallpaper/wallpaper_rotation.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// The rotation of a program on the fake catalogue, on a GNOME desktop of stand-ins, with a clock
// the test moves.
class WallpaperRotationTest : public testing::Test
{
protected:
    WallpaperRotationTest() { programs_.add("gsettings", 0); }

    std::unique_ptr<WallpaperRotation> start_program()
    {
        return std::make_unique<WallpaperRotation>(kit_, tips_, workers_, catalog_, folders_,
                                                   history_, settings_, [this] { return now_; });
    }

    // Moves the clock on by `minutes` and lets the rotation's timer tick; waits for the change
    // it starts to end.
    void pass(WallpaperRotation& rotation, int minutes)
    {
        now_ += std::chrono::minutes(minutes);
        rotation.tick();
        ASSERT_TRUE(wait_until([&] {
            kit_.run_posted();
            return !rotation.changing();
        }));
    }

    // The wallpapers set last, by their numbers in the catalogue, from the oldest.
    std::string set_wallpapers() const
    {
        std::string numbers;
        for (const std::string& copy : history_->copies())
            for (int n = 1; n <= 5; ++n)
                if (file_name_of(copy, false) ==
                    md5_hex(FakeWallpaperCatalogue::picture(n), false, true))
                    numbers += std::to_string(n) + " ";
        return numbers;
    }

    // The texts of the tips shown so far (each tip a copy of the tip template, in order).
    std::string tips() const
    {
        std::string texts;
        for (int i = 1;; ++i) {
            const std::string text = kit_.fake("分组框_弹出提示_copy" + std::to_string(i)).text();
            if (text.empty())
                return texts;
            texts += text + "\n";
        }
    }

    TempDir dir_;
    FakeWallpaperCatalogue catalogue_{5};
    const Endpoints hosts_ = catalogue_.endpoints_for({});
    const WallpaperCatalog catalog_{hosts_.wallpaper_content, hosts_.wallpaper_main};
    WallpaperFolders folders_{(dir_ / "Wallpaper").string() + "/",
                              (dir_ / "Data" / "DesktopWallpaper").string() + "/"};
    std::string settings_ = (dir_ / "Configuration" / "Wallpaper.ini").string();
    ScopedEnvironment desktop_{"XDG_CURRENT_DESKTOP", "GNOME"};
    FakePrograms programs_;
    FakeKit kit_;
    Tips tips_{kit_, ""};
    Workers workers_;
    Clock::time_point now_ = Clock::now();
    std::shared_ptr<WallpaperHistory> history_ =
        std::make_shared<WallpaperHistory>((dir_ / "Data" / "Recent").string());
};

} // namespace

TEST_F(WallpaperRotationTest, ChangesInCatalogueOrderSkipsAFailureAndResumesAfterARestart)
{
    catalogue_.set_picture_url(2, catalogue_.base_url() + "/missing/2.jpg");
    auto rotation = start_program();
    rotation->set_category(7);
    EXPECT_EQ(rotation->set_interval(1), shortest_rotation_minutes) << "held within its bounds";
    rotation->set_enabled(true);

    pass(*rotation, 4);
    EXPECT_EQ(set_wallpapers(), "") << "not due before its interval";
    pass(*rotation, 1);
    pass(*rotation, 5);
    pass(*rotation, 5);
    EXPECT_EQ(set_wallpapers(), "1 3 ");
    EXPECT_EQ(tips(), "壁纸设置失败，已跳过\n") << "wallpaper 2 does not download";
    EXPECT_EQ(programs_.arguments_of_every_run("gsettings").find("/missing/"), std::string::npos);

    // The next program resumes where this one was, with the settings it kept.
    rotation.reset();
    rotation = start_program();
    EXPECT_EQ(rotation->settings(), (RotationSettings{true, 5, 7, 4}));
    pass(*rotation, 5);
    pass(*rotation, 5);
    pass(*rotation, 5);
    EXPECT_EQ(set_wallpapers(), "3 4 5 1 ") << "after the last comes the first again";
    for (const auto& request : catalogue_.requests_to("/index.php"))
        EXPECT_EQ(request.params.at("cid"), "7");
}

TEST_F(WallpaperRotationTest, OneChangeAtATimeAndNoneWhenOff)
{
    auto rotation = start_program();
    rotation->set_interval(5);
    now_ += std::chrono::minutes(10);
    rotation->tick();
    EXPECT_FALSE(rotation->changing()) << "off";

    rotation->set_enabled(true);
    now_ += std::chrono::minutes(5);
    rotation->tick();
    ASSERT_TRUE(rotation->changing());
    // The change ends only once the window thread takes its outcome: this tick comes during it.
    now_ += std::chrono::minutes(50);
    rotation->tick();
    ASSERT_TRUE(wait_until([&] {
        kit_.run_posted();
        return !rotation->changing();
    }));
    EXPECT_EQ(set_wallpapers(), "1 ");
    EXPECT_EQ(rotation->settings().position, 2);
}
