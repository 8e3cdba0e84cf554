/*
 * Tests how lyrics are timed, written beside a music file, and embedded in its tags. One LRC text
 * serves all the tests: it has a tag line, a line with two timestamps, and lines out of time
 * order. The embedded lyric is read back with TagLib directly from each format's own tag, apart
 * from the code that wrote it.
 */
#include "music/lyric_file.h"
#include "music/lyric_timeline.h"
#include "music/music_tags.h"
#include "support/temp_dir.h"
#include "support/test_audio.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

namespace {

constexpr const char* lrc = "[ar:歌手]\n[00:01.50]第一行\n[00:03.00][01:00.25]重复的一行\n"
                            "[00:02.00]第二行\n";

TEST(LyricTimeline, ShowsTheLineWhoseTimeHasComeLast)
{
    const LyricTimeline timeline(lrc);
    const std::vector<std::pair<double, std::string>> cases = {
        {0.0, ""},           {1.5, "第一行"},      {1.99, "第一行"},    {2.5, "第二行"},
        {3.0, "重复的一行"}, {59.0, "重复的一行"}, {61.0, "重复的一行"}};
    for (const auto& [seconds, line] : cases)
        EXPECT_EQ(timeline.line_at(seconds), line) << seconds;
    // Text with no valid timestamp yields no line at any time.
    EXPECT_EQ(LyricTimeline("not a lyric\n[xx:yy]no").line_at(10), "");
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LyricFile, IsWrittenBesideTheMusicUnderItsName)
{
    TempDir dir;
    const std::string music = (dir.path() / "歌手 - 歌.mp3").string();
    EXPECT_EQ(lyric_path(music), (dir.path() / "歌手 - 歌.lrc").string());
    ASSERT_TRUE(write_lyric_file(music, lrc));
    EXPECT_EQ(read_file(lyric_path(music)), lrc);
    // Only the lyric file is in the folder, because the music file itself was never created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // No lyric, no file; a folder that cannot be written fails.
    const std::string other = (dir.path() / "b.mp3").string();
    // An empty lyric counts as success but writes no file.
    EXPECT_TRUE(write_lyric_file(other, ""));
    EXPECT_FALSE(std::filesystem::exists(lyric_path(other)));
    EXPECT_FALSE(write_lyric_file((dir.path() / "missing" / "c.mp3").string(), lrc));
}

// The lyric embedded in the tag each format's players read it from.
std::string embedded_lyric(const std::string& path)
{
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension == ".mp3") {
        TagLib::MPEG::File file(path.c_str());
        const auto frames = file.ID3v2Tag()->frameListMap()["USLT"];
        const auto* frame =
            frames.isEmpty()
                ? nullptr
                : dynamic_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame*>(frames.front());
        // Only the first USLT frame is read; with no frame the result is an empty string.
        return frame ? frame->text().to8Bit(true) : "";
    }
    if (extension == ".m4a") {
        TagLib::MP4::File file(path.c_str());
        return file.tag()->item("\xA9lyr").toStringList().toString().to8Bit(true);
    }
    if (extension == ".flac") {
        TagLib::FLAC::File file(path.c_str());
        return file.xiphComment()->fieldListMap()["LYRICS"].toString().to8Bit(true);
    }
    // Any other extension, here .ogg, is read as Ogg Vorbis comments.
    TagLib::Ogg::Vorbis::File file(path.c_str());
    return file.tag()->fieldListMap()["LYRICS"].toString().to8Bit(true);
}

TEST(MusicTags, EmbedTheLyricInEachFormat)
{
    TestAudio audio;
    for (const char* name : {"a.mp3", "b.m4a", "c.flac", "d.ogg"}) {
        // Each format gets a 1 s stereo clip at 44100 Hz.
        const std::string path = audio.make({name, 1.0, 44100, 2});
        // The lyric is the fourth field, and the third is left empty.
        ASSERT_EQ(write_music_tags(path, {"歌", "歌手", "", lrc}), TagOutcome::Written) << name;
        EXPECT_EQ(embedded_lyric(path), lrc) << name;
    }
}

} // namespace
