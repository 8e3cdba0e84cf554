/*
 * Checks how the client reads a video part's player answer and turns subtitle files into SRT text.
 * The first test runs one client against a fake site with and without sign-in cookies. The others
 * call the parsing and time-formatting functions directly with JSON text or numbers. A subtitle
 * track compares as language, label, address and a flag that marks machine-made tracks.
 */
#include "data/json_doc.h"
#include "site_answers.h"
#include "videosite/subtitle_srt.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* video = "BV117411r7R1";
// The part used throughout; asking for cid "1" instead gives no info at all.
constexpr const char* cid = "146044693";

} // namespace

// Signed in, the player answer lists the part's subtitles (machine ones marked) and its
// chapters; signed out, no subtitles and the answer says why.
TEST(PlayerInfo, SubtitlesAndViewPointsOfAPart)
{
    SiteUnderTest s;
    const std::string host = s.site.base_url();
    // Titles holding '=', ';', '#', a backslash and quotes must come back unchanged from the
    // answer.
    const std::vector<ViewPoint> chapters = {{"开场=1; #2 \\ \"片头\"", 0, 1}, {"正片", 1, 2}};

    s.account.cookies = fake_site_cookies;
    const std::optional<PlayerInfo> signed_in = s.client.get_player_info(video, cid);
    ASSERT_TRUE(signed_in);
    EXPECT_EQ(signed_in->subtitles,
              (std::vector<SubtitleTrack>{
                  {"zh-CN", "中文（中国）", host + "/bfs/subtitle/zh-CN.json", false},
                  {"en-US", "English", host + "/bfs/subtitle/en-US.json", false},
                  {"ai-zh", "中文（自动生成）", host + "/bfs/subtitle/ai-zh.json", true}}));
    EXPECT_FALSE(signed_in->subtitles_need_sign_in);
    EXPECT_EQ(signed_in->view_points, chapters);
    EXPECT_EQ(subtitle_label(signed_in->subtitles[2]), "中文（自动生成）（AI）");
    EXPECT_EQ(subtitle_label(signed_in->subtitles[1]), "English");
    // The player request must carry a valid wbi signature under the keys the fake site publishes.
    EXPECT_TRUE(signed_for(s.site, s.site.requests_to("/x/player/wbi/v2").back()));

    // Clearing the cookies signs the same client out for its next request.
    s.account.cookies.clear();
    const std::optional<PlayerInfo> signed_out = s.client.get_player_info(video, cid);
    ASSERT_TRUE(signed_out);
    EXPECT_TRUE(signed_out->subtitles.empty());
    EXPECT_TRUE(signed_out->subtitles_need_sign_in);
    EXPECT_EQ(signed_out->view_points, chapters);

    // An unknown part yields nullopt rather than an empty PlayerInfo.
    EXPECT_EQ(s.client.get_player_info(video, "1"), std::nullopt);
}

// The site writes its file addresses without a scheme: they are fetched over https.
TEST(PlayerInfo, AddressesWithoutASchemeAreHttps)
{
    JsonDoc answer;
    ASSERT_TRUE(
        answer.parse(R"({"data":{"subtitle":{"subtitles":[{"lan":"en-US","lan_doc":"English",)"
                     R"("subtitle_url":"//aisubtitle.hdslb.com/bfs/ai_subtitle/prod/1.json"},)"
                     R"({"lan":"ja","lan_doc":"日本語","subtitle_url":""}]}}})"));
    // The track with an empty address is dropped, and the scheme-less address gains "https:".
    EXPECT_EQ(player_info_of(answer).subtitles,
              (std::vector<SubtitleTrack>{
                  {"en-US", "English", "https://aisubtitle.hdslb.com/bfs/ai_subtitle/prod/1.json",
                   false}}));
}

// A subtitle file becomes numbered SRT entries with their times.
TEST(PlayerInfo, SubtitleFilesBecomeSrt)
{
    SiteUnderTest s;
    EXPECT_EQ(s.client.get_subtitle_srt(s.site.base_url() + "/bfs/subtitle/zh-CN.json"),
              "1\n00:00:00,000 --> 00:00:00,960\n大家好\n\n"
              "2\n00:00:01,000 --> 00:00:01,900\n欢迎收看\n\n");
    // A subtitle file the site does not have gives empty text.
    EXPECT_EQ(s.client.get_subtitle_srt(s.site.base_url() + "/bfs/subtitle/xx.json"), "");
    // A line whose text holds an empty line keeps its entry whole.
    EXPECT_EQ(srt_of_subtitle(R"({"body":[{"from":3661.5,"to":3600,"content":"一\n\n二\n"}]})"),
              "1\n01:01:01,500 --> 01:01:01,500\n一\n二\n\n");
}

TEST(PlayerInfo, SrtTimesAreRoundedToTheMillisecond)
{
    // Rounding goes to the nearest millisecond: 0.0005 s becomes 1 ms and 59.9999 s carries into a
    // full minute. Hours are not capped at two digits, and a negative time clamps to zero.
    const std::pair<double, const char*> times[] = {{0, "00:00:00,000"},
                                                    {0.0005, "00:00:00,001"},
                                                    {59.9999, "00:01:00,000"},
                                                    {3600 * 100 + 0.25, "100:00:00,250"},
                                                    {-3, "00:00:00,000"}};
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(srt_time(seconds), text) << seconds;
}
