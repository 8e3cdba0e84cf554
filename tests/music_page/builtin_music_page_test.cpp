#include "music/audio_engine.h"
#include "music_page_fixture.h"
#include "support/fake_music_platforms.h"

#include <fstream>
#include <iterator>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/unsynchronizedlyricsframe.h>

namespace {

// The music page with no music service configured: the built-in resolver answers, asking the
// fake platforms on 127.0.0.1.
class BuiltinMusicPageTest : public MusicPageTest
{
protected:
    // Clears the music service address, which selects the built-in resolver, and points every
    // platform host at the one fake server.
    Endpoints chosen_endpoints(Endpoints configured) const override
    {
        configured.music = "";
        for (std::string* host :
             {&configured.music_netease, &configured.music_qq, &configured.music_kugou,
              &configured.music_kuwo, &configured.music_migu})
            *host = platforms_.base_url();
        return configured;
    }

    // Selects the source by index, types the text (focusing first clears the hint), then clicks
    // search.
    void search_on(int source, const std::string& text)
    {
        kit_->combo_box("组合框_音乐解析_解析接口").set_current_index(source);
        type(text);
        click(search_button);
    }

    FakeMusicPlatforms platforms_;
};

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(BuiltinMusicPageTest, SearchPlayWithTheLyricLineAndDownloadWithTheLyric)
{
    TestAudio audio;
    audio.make({"song.mp3", 25.0, 44100, 2});
    // Every song the fake platforms resolve points at the generated 25 s MP3.
    platforms_.set_audio(audio.url("song.mp3"));
    open();
    search_on(0, "富士山下"); // 网易
    ASSERT_TRUE(wait_tip("音乐解析完毕"));
    ASSERT_EQ(rows(), 30);
    EXPECT_EQ(cell(0, 1), "富士山下");
    EXPECT_EQ(cell(0, 2), "陈奕迅");
    EXPECT_EQ(tracks().track(0).address, audio.url("song.mp3"));
    EXPECT_TRUE(shows_picture(0));
    save_screenshot(window(), "music_page_builtin");

    // Played, the line being sung shows under the title.
    double_click_row(0);
    ASSERT_TRUE(
        wait_until([&] { return kit_->label("标签_试听_歌名").text() == "富士山下"; }, 20000));
    AudioEngine& engine = app_->audio_engine();
    const std::uint32_t channel = player().channel();
    // 9/10 of 25 s is 22.5 s, past the 21.961 s stamp of the expected line, so that line is the
    // one being sung.
    engine.seek(channel, engine.length(channel) * 9 / 10); // 22.5 s
    ASSERT_TRUE(wait_until(
        [&] { return kit_->label("标签_试听_歌词").text() == "拦路雨偏似雪花 饮泣的你冻吗"; },
        20000));

    menu(0, 1); // 下载此音乐
    const std::string file = app_->paths().music_dir + "陈奕迅 - 富士山下.mp3";
    const std::string lyric = app_->paths().music_dir + "陈奕迅 - 富士山下.lrc";
    ASSERT_TRUE(wait_until(
        [&] {
            return std::filesystem::exists(lyric) &&
                   kit_->row_list("列表框_下载列表").row_count() == 0;
        },
        30000));
    const std::string lrc = read_file(lyric);
    EXPECT_NE(lrc.find("[00:21.961]拦路雨偏似雪花 饮泣的你冻吗\n"), std::string::npos);
    EXPECT_EQ(lrc.find("{\"t\":"), std::string::npos) << "only LRC lines";
    TagLib::MPEG::File tagged(file.c_str());
    ASSERT_TRUE(tagged.isValid());
    // The MP3 holds exactly one USLT frame, and its text equals the whole .lrc file.
    const auto frames = tagged.ID3v2Tag()->frameListMap()["USLT"];
    ASSERT_EQ(frames.size(), 1u);
    const auto* frame = dynamic_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame*>(frames.front());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->text().to8Bit(true), lrc);
}

TEST_F(BuiltinMusicPageTest, AClosedSourceAndAPaidSongSayWhyAndTheRowStays)
{
    open();
    search_on(4, "abc"); // 虾米
    ASSERT_TRUE(wait_tip("该音乐源暂不可用"));
    EXPECT_EQ(rows(), 0);

    // The song-URL answer has a null url and code -110. The page reports this as a paid song: it
    // greys the row, does not play it, creates no download task and keeps all 30 rows.
    platforms_.set_answer("/eapi/song/enhance/player/url", 200,
                          R"({"code":200,"data":[{"id":2724692015,"url":null,"code":-110}]})");
    search_on(0, "富士山下");
    ASSERT_TRUE(wait_tip("音乐解析完毕"));
    ASSERT_EQ(rows(), 30);
    EXPECT_EQ(tracks().track(0).unavailable, "付费音乐，无法试听和下载");
    // The song is greyed.
    EXPECT_EQ(shown_color(0, 1), 0xFFA0A0A0u);
    EXPECT_EQ(shown_color(0, 2), 0xFFA0A0A0u);
    double_click_row(0);
    ASSERT_TRUE(wait_tip("付费音乐，无法试听和下载"));
    EXPECT_EQ(player().channel(), 0u);
    menu(0, 1); // 下载此音乐
    ASSERT_TRUE(wait_tip("付费音乐，无法试听和下载"));
    EXPECT_EQ(kit_->row_list("列表框_下载列表").row_count(), 0);
    EXPECT_EQ(rows(), 30);
}

TEST_F(BuiltinMusicPageTest, ARateLimitedPlatformSaysSoAndKeepsTheRows)
{
    open();
    search_on(1, "abc"); // QQ
    ASSERT_TRUE(wait_tip("音乐解析完毕"));
    ASSERT_EQ(rows(), 20);
    // The QQ endpoint answers 429, so the repeated search shows the rate-limit tip and keeps the
    // 20 rows from the first search.
    platforms_.set_answer("/cgi-bin/musicu.fcg", 429, "{}");
    click(search_button);
    ASSERT_TRUE(wait_tip("音乐平台请求过于频繁，请稍后再试"));
    EXPECT_EQ(rows(), 20);
}

} // namespace
