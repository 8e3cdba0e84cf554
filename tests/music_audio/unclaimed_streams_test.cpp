/*
 * Tests UnclaimedStreams, which opens streams through the engine for the player and keeps track of
 * every open. After claim() marks the one the player kept, close_unclaimed() closes all the
 * others. An open whose stop token was already stopped returns 0 but still creates a stream, and
 * that stream is closed too.
 */
#include "music/audio_engine.h"
#include "music/unclaimed_streams.h"
#include "support/test_audio.h"

#include <gtest/gtest.h>

namespace {

// The streams the player gave up on are closed, whenever their open ended; the one it took stays.
TEST(UnclaimedStreams, OnlyTheClaimedStreamOutlivesTheOpensThatWereStopped)
{
    TestAudio audio;
    audio.make({"piece.ogg", 2.0, 44100, 2});
    AudioEngine engine{audio_library_path()};
    ASSERT_TRUE(engine.init(0));
    UnclaimedStreams streams(engine);

    std::stop_source stopped_before;
    stopped_before.request_stop();
    // Open returns 0 for the stopped token, yet the engine's last_stream() shows that a stream was
    // still created.
    EXPECT_EQ(streams.open(audio.url("piece.ogg"), stopped_before.get_token()), 0u);
    const std::uint32_t closed_at_once = engine.last_stream();
    ASSERT_NE(closed_at_once, 0u);

    const std::uint32_t stopped_after = streams.open(audio.url("piece.ogg"), {});
    const std::uint32_t claimed = streams.open(audio.url("piece.ogg"), {});
    ASSERT_NE(stopped_after, 0u);
    ASSERT_NE(claimed, 0u);
    streams.claim(claimed);
    streams.close_unclaimed();

    for (const std::uint32_t gone : {closed_at_once, stopped_after})
        EXPECT_EQ(engine.length(gone), 0u) << gone;
    EXPECT_GT(engine.length(claimed), 0u);
    engine.close_stream(claimed);
}

} // namespace
