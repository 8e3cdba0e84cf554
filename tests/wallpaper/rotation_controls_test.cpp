/*
 * Checks that the rotation controls show the saved settings on their view as soon as they are
 * built. It also checks that a typed interval is clamped into its bounds, that text which is not a
 * whole number is ignored, and that turning rotation off and on is written through to the settings
 * file. The recording view keeps the handlers the controls register, so calling them acts as the
 * user. The test then reads back both the shown text and the file.
 */
#include "services/tips.h"
#include "services/workers.h"
#include "support/fake_kit.h"
#include "support/temp_dir.h"
#include "wallpaper/rotation_controls.h"
#include "wallpaper/rotation_view.h"
#include "wallpaper/wallpaper_rotation.h"

#include <gtest/gtest.h>

namespace {

// Records what the controls show and lets the test act as the user.
class RecordingRotationView : public RotationView
{
public:
    void show_rotation(bool enabled, int interval_minutes) override
    {
        // Encodes the state as "enabled interval" with the bool printed as 1 or 0, so true and 60
        // give "1 60", the form every expectation below compares.
        shown = std::to_string(enabled) + " " + std::to_string(interval_minutes);
    }
    void on_toggled(std::function<void(bool enabled)> handler) override
    {
        toggle = std::move(handler);
    }
    void on_interval_typed(std::function<void(const std::string& typed)> handler) override
    {
        type = std::move(handler);
    }

    std::string shown;
    std::function<void(bool)> toggle;
    std::function<void(const std::string&)> type;
};

} // namespace

TEST(RotationControls, ShowTheSettingsAndKeepTheIntervalWithinItsBounds)
{
    TempDir dir;
    const std::string settings = (dir / "Wallpaper.ini").string();
    // Saved as enabled, 60 minutes, category 4 and position 9, in the field order RotationSettings
    // is compared in below.
    write_rotation_settings(settings, {true, 60, 4, 9});
    FakeKit kit;
    Tips tips(kit, "");
    Workers workers;
    const WallpaperCatalog catalog("http://127.0.0.1:1", "http://127.0.0.1:1");
    WallpaperRotation rotation(kit, tips, workers, catalog, {"", ""},
                               std::make_shared<WallpaperHistory>((dir / "Recent").string()),
                               settings, [] { return std::chrono::steady_clock::now(); });
    RecordingRotationView view;
    int shown_category = 12;
    // shown_category is what the lambda reports as the page's category; the final toggle shows
    // that turning rotation on takes it from there.
    const RotationControls controls(view, rotation, [&] { return shown_category; });
    EXPECT_EQ(view.shown, "1 60");

    struct Case
    {
        const char* typed;
        const char* shown;
    };
    // Each case types a value and checks the result: 3 rises to 5 and 2000 falls to 1440. 90 is
    // kept, while "ten", an empty string and "45x" all leave the last accepted value of 90.
    for (const Case c : {Case{"3", "1 5"}, Case{"2000", "1 1440"}, Case{"90", "1 90"},
                         Case{"ten", "1 90"}, Case{"", "1 90"}, Case{"45x", "1 90"}}) {
        view.type(c.typed);
        EXPECT_EQ(view.shown, c.shown) << c.typed;
    }

    // Off keeps the category and its place; on again takes the category the page shows.
    view.toggle(false);
    EXPECT_EQ(read_rotation_settings(settings), (RotationSettings{false, 90, 4, 9}));
    view.toggle(true);
    // Turning on again stores category 12 from the lambda and restarts the position at 1, while
    // the interval of 90 is kept.
    EXPECT_EQ(read_rotation_settings(settings), (RotationSettings{true, 90, 12, 1}));
}
