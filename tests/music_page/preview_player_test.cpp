/*
 * Tests the clock text format and the preview player on the music page. The fixture makes three
 * 25-second clips and shows them as rows. Each test then starts a row by double click or through
 * the menu, and reads the engine's channel, position and volume along with the player's widgets. A
 * piece counts as playing only once the title label matches its row, so every step that starts a
 * piece waits for that before it checks the engine.
 */
#include "music/audio_engine.h"
#include "music/clock_text.h"
#include "music_page_fixture.h"

namespace {

TEST(ClockText, ShowsHoursOnlyFromOneHourOn)
{
    // Fractions of a second are dropped, not rounded: 75.9 gives 01:15 and 59.99 gives 00:59.
    // Hours appear only from 3600 on, so 3725 is 01:02:05.
    const std::vector<std::pair<double, std::string>> cases = {{75.9, "01:15"},
                                                               {3725.0, "01:02:05"},
                                                               {0.0, "00:00"},
                                                               {59.99, "00:59"},
                                                               {3600.0, "01:00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(clock_text(seconds), text) << seconds;
}

// The player on the music page with three rows, each playing a piece of the test audio server.
class PreviewPlayerTest : public MusicPageTest
{
protected:
    void SetUp() override
    {
        for (const char* name : {"one.ogg", "two.ogg", "three.ogg"})
            audio_.make({name, 25.0, 40000, 2});
        open();
        std::vector<MusicTrack> pieces;
        for (const char* name : {"one.ogg", "two.ogg", "three.ogg"})
            pieces.push_back({name, "someone", audio_.url(name), "", "", ""});
        tracks().show(pieces);
        ASSERT_TRUE(player().audio_ready());
    }

    AudioEngine& engine() { return app_->audio_engine(); }
    std::string title() { return kit_->label("标签_试听_歌名").text(); }

    // Plays `row` as a double click does and waits until it plays.
    void play(int row)
    {
        list().set_current_row(row);
        double_click_row(row);
        ASSERT_TRUE(wait_playing(row));
    }

    // Waits until the piece of `row` is open and playing (the title shows once it is).
    bool wait_playing(int row)
    {
        // Column 1 of the row holds the title; the wait allows up to 20 seconds for the piece to
        // open.
        return wait_until([&] { return title() == cell(row, 1); }, 20000);
    }

    TestAudio audio_;
};

TEST_F(PreviewPlayerTest, NextAndPreviousWrapAround)
{
    // Starting from the last of the three rows, next wraps to row 0, and previous from there wraps
    // back to row 2.
    play(2);
    click("按钮_试听_下一首");
    EXPECT_EQ(list().current_row(), 0);
    ASSERT_TRUE(wait_playing(0));
    click("按钮_试听_上一首");
    EXPECT_EQ(list().current_row(), 2);
    ASSERT_TRUE(wait_playing(2));
    EXPECT_EQ(engine().is_active(player().channel()), 1u);
}

TEST_F(PreviewPlayerTest, TheMenuPlaysTheSelectedRow)
{
    menu(1, 0); // 试听音乐
    ASSERT_TRUE(wait_playing(1));
    EXPECT_EQ(engine().is_active(player().channel()), 1u);
    EXPECT_TRUE(kit_->button("按钮_试听_播放暂停").checked());
}

TEST_F(PreviewPlayerTest, TheStartVolumeIsTheSlidersValue)
{
    kit_->slider("滑块条_音量").set_position(35);
    play(0);
    // The slider's 35 becomes 0.35 in the engine.
    EXPECT_FLOAT_EQ(engine().volume(player().channel()), 0.35f);
}

TEST_F(PreviewPlayerTest, PauseKeepsThePositionAndTheTimerNeverSeeks)
{
    play(0);
    const std::uint32_t channel = player().channel();
    ASSERT_TRUE(wait_until([&] { return engine().position(channel) > 0; }, 20000));
    click("按钮_试听_播放暂停");
    EXPECT_FALSE(kit_->button("按钮_试听_播放暂停").checked());
    const std::uint64_t paused_at = engine().position(channel);
    // The position timer moves the slider and the clock; it must not seek to the slider's value.
    auto* slider = widget<QSlider>("滑块条_试听_进度");
    // The clip is 4,000,000 bytes over 25 s, so positions count 160,000 bytes per second; the
    // label pairs the paused second with the 00:25 length.
    const std::string clock = clock_text(static_cast<double>(paused_at) / 160'000) + "/00:25";
    ASSERT_TRUE(wait_until([&] { return kit_->label("标签_试听_时间").text() == clock; }, 5000));
    save_screenshot(window(), "music_player_running");
    // One slider step is 40,000 bytes, which gives 100 steps for the clip; a position of 1,000,000
    // would show as 25.
    EXPECT_EQ(slider->value(), static_cast<int>(std::lround(paused_at / 40'000.0)));
    // The label has changed at least once since the pause, yet the engine position has not moved,
    // so the timer's slider update did not seek.
    EXPECT_EQ(engine().position(channel), paused_at);

    click("按钮_试听_播放暂停");
    EXPECT_TRUE(kit_->button("按钮_试听_播放暂停").checked());
    ASSERT_TRUE(wait_until([&] { return engine().position(channel) != paused_at; }, 20000));
    EXPECT_GT(engine().position(channel), paused_at);

    // A user move seeks: 50 of 4,000,000 bytes lands at 2,000,000.
    click("按钮_试听_播放暂停");
    // Triggering SliderMove first makes the next position change a user move, which the player
    // turns into a seek.
    slider->triggerAction(QAbstractSlider::SliderMove);
    slider->setSliderPosition(50);
    EXPECT_EQ(engine().position(channel), 2'000'000u);
}

TEST_F(PreviewPlayerTest, AnAddressThatCannotBeOpenedLeavesNothingLoaded)
{
    tracks().append({{"gone", "nobody", audio_.url("missing.ogg"), "", "", ""}});
    play(0);
    // Row 0 is already playing here, so the failure must also unload it: channel 0, an empty title
    // and an unchecked play button.
    list().set_current_row(3);
    double_click_row(3);
    ASSERT_TRUE(wait_tip("当前音乐解析失败"));
    EXPECT_EQ(player().channel(), 0u);
    EXPECT_EQ(title(), "");
    EXPECT_FALSE(kit_->button("按钮_试听_播放暂停").checked());
}

} // namespace
