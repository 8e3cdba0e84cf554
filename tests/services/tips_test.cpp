/*
 * Tests Tips over a fake main window. Each tip shown is a numbered copy of a template group box,
 * given its text, icon and kind, placed above the window and slid in. A timer then removes the
 * tip. The failure callback shows a tip only for a failure, and does nothing once the Tips object
 * is gone.
 */
#include "data/file_paths.h"
#include "services/tips.h"
#include "support/fake_kit.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

constexpr const char* main_window = "Tarnel";
constexpr const char* tip_template = "分组框_弹出提示";

std::string icon_dir()
{
    return std::string(TARNEL_RUN_DIR_PATH) + "/Skin/Image/Icon/";
}

// Tips over a fake main window 800 pixels wide.
class TipsTest : public testing::Test
{
protected:
    TipsTest()
    {
        kit_.load_window(main_window);
        // The 800-pixel width is what the tip's centred left position is worked out from.
        kit_.fake(main_window).set_rect({0, 0, 800, 600});
    }

    FakeKit kit_;
    // Held by pointer so the second test can destroy the tips while keeping a callback made from
    // them.
    std::unique_ptr<Tips> tips_ = std::make_unique<Tips>(kit_, icon_dir());
};

} // namespace

// Each tip is a copy of the template: its text, icon and kind, centred above the window, then
// slid in to its place, where it stays two seconds and removes itself.
TEST_F(TipsTest, ATipSlidesInStaysAndRemovesItself)
{
    struct Case
    {
        bool success;
        const char* icon;
        const char* tag;
    };
    // The tag carries the kind: "1" for success and "0" for failure.
    const Case cases[] = {{true, "Tips/True.png", "1"}, {false, "Tips/Erro.png", "0"}};
    // Copies are named after the template with "_copy" and a counter, 1 for the first tip shown.
    int copy = 0;
    for (const auto& c : cases) {
        tips_->show_outcome(c.success, "成功了", "失败了");
        const std::string tip = std::string(tip_template) + "_copy" + std::to_string(++copy);
        FakeControl& shown = kit_.fake(tip);
        EXPECT_EQ(shown.text(), c.success ? "成功了" : "失败了");
        // value_or gives "?" when the icon file cannot be read, so a missing icon fails the check
        // instead of matching an empty picture.
        EXPECT_EQ(shown.picture(), read_file(icon_dir() + c.icon).value_or("?"));
        EXPECT_EQ(shown.tag(), c.tag);
        EXPECT_TRUE(shown.visible());
        // The left edge is (800 - 230) / 2 = 285, which centres the tip. The top is -60, its own
        // height above the window, so it starts out of view.
        EXPECT_EQ(shown.rect().left, 285);
        EXPECT_EQ(shown.rect().top, -60);
        EXPECT_EQ(shown.rect().width, 230);
        EXPECT_EQ(shown.rect().height, 60);

        // After the slide the tip rests 10 pixels below the window's top.
        kit_.finish_motions();
        EXPECT_EQ(shown.rect().top, 10);
        const std::string timer = "提示计时_" + tip;
        EXPECT_EQ(kit_.timer_period(main_window, timer), 2000);
        ASSERT_TRUE(kit_.fire_timer(main_window, timer));
        EXPECT_FALSE(shown.exists());
        // After the timer fires the tip is gone and its timer is stopped (period 0).
        EXPECT_EQ(kit_.timer_period(main_window, timer), 0);
    }
}

TEST_F(TipsTest, AFailureCallbackTipsOnlyOnFailureAndOnlyWhileTheTipsLive)
{
    kit_.fake(tip_template).set_text("template");
    const auto tip_text = [this](int copy) {
        return kit_.fake(std::string(tip_template) + "_copy" + std::to_string(copy)).text();
    };
    const auto on_failure = tips_->tip_on_failure("链接打开失败");
    on_failure(true);
    // No copy was made for a success, so copy 1 reads empty.
    EXPECT_EQ(tip_text(1), "") << "a tip for a success";
    on_failure(false);
    EXPECT_EQ(tip_text(1), "链接打开失败");

    // The callback outlives the tips. Called after the reset, it shows no second tip.
    tips_.reset();
    on_failure(false);
    EXPECT_EQ(tip_text(2), "") << "a tip after the tips were gone";
}
