// Whether a finished music download holds audio, read by TagLib or ffprobe from real files.
#include "data/file_paths.h"
#include "download/audio_check.h"
#include "support/temp_dir.h"
#include "support/test_audio.h"
#include "support/wait_until.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// Polls once, then keeps polling inside wait_until until the state leaves Running, storing each
// result in state. If the wait times out, the EXPECT records a failure and Running is returned.
AudioCheck::State checked(const std::string& ffprobe, const std::string& file)
{
    AudioCheck check(ffprobe, file);
    AudioCheck::State state = check.poll();
    EXPECT_TRUE(wait_until([&] { return (state = check.poll()) != AudioCheck::State::Running; }));
    return state;
}

TEST(AudioCheck, AudioContainersPassAndPagesAndPlaylistsDoNot)
{
    TestAudio audio;
    TempDir music;
    // Builds a sample with TestAudio and copies it under any name, so content and extension can
    // disagree.
    const auto copy = [&](const std::string& made, const std::string& name) {
        const std::string file = (music / name).string();
        std::filesystem::copy_file(audio.make({made}), file);
        return file;
    };
    // Writes the given bytes as they are, for content that is not audio at all.
    const auto text = [&](const std::string& name, const std::string& bytes) {
        const std::string file = (music / name).string();
        write_file(file, bytes);
        return file;
    };
    // A real song the playlists name, beside them.
    copy("tone.mp3", "旁边.mp3");

    struct Case
    {
        const char* what;
        std::string file;
        bool taglib;
        AudioCheck::State state;
    };
    // The taglib column is true only where the extension matches the content (mp3, ogg); ffprobe
    // passes every real audio container whatever its name.
    const Case cases[] = {
        {"mp3", copy("tone.mp3", "歌.mp3"), true, AudioCheck::State::Audio},
        {"ogg", copy("tone.ogg", "歌.ogg"), true, AudioCheck::State::Audio},
        // TagLib goes by the name's extension; ffprobe reads the content.
        {"ogg under an .mp3 name", copy("tone.ogg", "ogg.mp3"), false, AudioCheck::State::Audio},
        {"raw AAC", copy("tone.aac", "aac.mp3"), false, AudioCheck::State::Audio},
        {"M4A under an .mp3 name", copy("tone.m4a", "m4a.mp3"), false, AudioCheck::State::Audio},
        {"web page", text("网页.mp3", "<!DOCTYPE html><html><body>登录</body></html>"), false,
         AudioCheck::State::NotAudio},
        {"m3u8 naming the song beside it",
         text("列表.mp3", "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:1,\n旁边.mp3\n"
                          "#EXT-X-ENDLIST\n"),
         false, AudioCheck::State::NotAudio},
        {"m3u naming the song beside it", text("简单.mp3", "旁边.mp3\n"), false,
         AudioCheck::State::NotAudio},
        {"empty", text("空.mp3", ""), false, AudioCheck::State::NotAudio},
        {"missing", (music / "没有.mp3").string(), false, AudioCheck::State::NotAudio},
    };
    for (const Case& c : cases) {
        // Each file goes through both paths: TagLib directly, then AudioCheck run with the real
        // ffprobe.
        EXPECT_EQ(taglib_reads_audio(c.file), c.taglib) << c.what;
        EXPECT_EQ(checked("ffprobe", c.file), c.state) << c.what;
    }
}

// With no ffprobe to run, AudioCheck's answer falls back on TagLib: the mp3 passes, while raw AAC,
// which TagLib does not read, counts as not audio.
TEST(AudioCheck, WithoutFfprobeOnlyWhatTagLibReadsIsAudio)
{
    TestAudio audio;
    const std::string missing = "/nonexistent/ffprobe";
    EXPECT_EQ(checked(missing, audio.make({"tone.mp3"})), AudioCheck::State::Audio);
    EXPECT_EQ(checked(missing, audio.make({"tone.aac"})), AudioCheck::State::NotAudio);
}

} // namespace
