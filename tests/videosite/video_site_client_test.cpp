/*
 * Tests the site client's video, quality, stream, comment and link calls against a fake site with
 * recorded answers. Most tests call the client, then check the parsed records and the requests the
 * site recorded, including their Cookie headers. Several replace an answer with `answer_with`,
 * either built by `stream_answer` or edited fixture text, to fix how parts, numbers and streams
 * are read. Video ids are passed by reference and rewritten, so an av number typed in comes back
 * as the BV id the site used.
 */
#include "data/json_doc.h"
#include "net/web_fetch.h"
#include "site_answers.h"
#include "videosite/player_request.h"

#include <gtest/gtest.h>

TEST(VideoSiteClient, ReadsAVideosInformation)
{
    SiteUnderTest s;
    std::string id = "BV117411r7R1";
    VideoInfo info;
    // The return value is the part count, here one part.
    ASSERT_EQ(s.client.get_video_info(id, info), 1);

    const std::string pictures = s.site.base_url() + "/bfs/";
    EXPECT_EQ(info.bvid, "BV117411r7R1");
    EXPECT_EQ(info.title, "当我给拜年祭的快板加了电音配乐…");
    EXPECT_EQ(info.desc.substr(0, info.desc.find("！")),
              "【CB想说的】看完拜年祭之后最爱的一个节目");
    EXPECT_EQ(info.pic, pictures + "archive/ea0dd34bf41e23a68175680a00e3358cd249105f.jpg");
    EXPECT_EQ(info.duration, "08:06");
    EXPECT_EQ(info.owner,
              (VideoInfo::Owner{"66606350", "陈楒潼桶桶桶",
                                pictures + "face/c9af3b32cf74baec5a4b65af8ca18ae5ff571f77.jpg"}));
    EXPECT_EQ(info.stat, (VideoInfo::Stat{"2404179", "12348", "58329", "2676", "72793", "9620",
                                          "161270", "2020-01-30 17:40:55"}));
    EXPECT_EQ(info.videos, 1);
    EXPECT_EQ(info.cid, "146044693");
    EXPECT_EQ(info.pages,
              (std::vector<VideoPage>{
                  {"146044693", "1", "建议改成：建议改成：诸 神 的 电 音 节（不是）", "08:06"}}));
}

TEST(VideoSiteClient, AvNumberIsConvertedBeforeTheRequestAndListsEveryPart)
{
    // Both cases of the av prefix are accepted.
    for (const char* typed : {"av170001", "AV170001"}) {
        SiteUnderTest s;
        s.account.cookies = fake_site_cookies;
        std::string id = typed;
        VideoInfo info;
        ASSERT_EQ(s.client.get_video_info(id, info), 10) << typed;
        // The id string is rewritten in place to the BV id, which the view request below also
        // uses.
        EXPECT_EQ(id, "BV17x411w7KC") << typed;
        EXPECT_EQ(info.bvid, "BV17x411w7KC") << typed;

        const auto views = s.site.requests_to("/x/web-interface/view");
        ASSERT_EQ(views.size(), 1u) << typed;
        EXPECT_EQ(views[0].target, "/x/web-interface/view?bvid=BV17x411w7KC") << typed;
        EXPECT_EQ(header_of(views[0], "Cookie"), sent_cookies(fake_site_cookies)) << typed;

        ASSERT_EQ(info.pages.size(), 10u) << typed;
        EXPECT_EQ(info.pages[0], (VideoPage{"279786", "1", "Хоп", "03:19"})) << typed;
        EXPECT_EQ(info.pages[8], (VideoPage{"267714", "9", "Няма накъде", "03:21"})) << typed;
        EXPECT_EQ(info.pages[9], (VideoPage{"270380", "10", "Gadna poroda", "03:18"})) << typed;
        EXPECT_EQ(info.cid, "279786") << typed;
        // The video's duration here is the whole video's, not the first part's, which is 03:19.
        EXPECT_EQ(info.duration, "40:12") << typed;
    }
}

TEST(VideoSiteClient, PartListFollowsThePartCountNotThePagesArray)
{
    struct Case
    {
        const char* videos;
        int expected_parts;
    };
    const Case cases[] = {{"3", 3}, {"12", 12}, {"0", 0}, {"-4", 0}};
    for (const auto& [videos, expected_parts] : cases) {
        SiteUnderTest s;
        std::string answer = fixture_text("view_multipart.json");
        // 12 is the length of the text `"videos": 10`, so only the count is replaced and the pages
        // array keeps its ten entries.
        answer.replace(answer.find("\"videos\": 10"), 12, std::string("\"videos\": ") + videos);
        s.site.answer_with("/x/web-interface/view", answer);
        std::string id = "BV17x411w7KC";
        VideoInfo info;
        EXPECT_EQ(s.client.get_video_info(id, info), expected_parts) << "videos " << videos;
        ASSERT_EQ(info.pages.size(), static_cast<std::size_t>(expected_parts)) << videos;
        // With 12 the count exceeds the ten described pages, so the two extra parts are default
        // records. Counts of 0 and -4 give no parts.
        if (expected_parts == 12) {
            EXPECT_EQ(info.pages[9].cid, "270380");
            // Parts the answer does not describe are empty.
            EXPECT_EQ(info.pages[11], (VideoPage{"", "", "", "00:00"}));
        }
    }
}

TEST(VideoSiteClient, NumbersWrittenAsStringsGiveTheSameRecords)
{
    SiteUnderTest plain;
    SiteUnderTest quoted;
    for (const auto& [path, name] :
         {std::pair{"/x/web-interface/view", "view_multipart.json"},
          std::pair{"/x/player/wbi/playurl", "playurl_dash.json"},
          std::pair{"/x/web-interface/wbi/search/all/v2", "search_all_v2.json"},
          std::pair{"/x/web-interface/nav", "nav.json"}}) {
        const std::string answer = fixture_text(name);
        const std::string with_strings = numbers_as_strings(answer);
        // Fails if the conversion left the fixture unchanged, which would make the comparison
        // below prove nothing.
        ASSERT_NE(with_strings, answer) << name;
        ASSERT_NE(with_strings.find("\"code\": \"0\""), std::string::npos) << name;
        plain.site.answer_with(path, answer);
        quoted.site.answer_with(path, with_strings);
    }
    // Both sites must give the same counts from the plain and the quoted answers.
    for (SiteUnderTest* s : {&plain, &quoted}) {
        std::string id = "BV17x411w7KC";
        VideoInfo info;
        EXPECT_EQ(s->client.get_video_info(id, info), 10);
        std::vector<QualityOption> options;
        EXPECT_EQ(s->client.get_qualities("BV17x411w7KC", "279786", options), 7);
        EXPECT_TRUE(s->client.read_account(fake_site_cookies));
        SearchQuery query;
        std::vector<SearchItem> items;
        EXPECT_EQ(s->client.search("洛天依", query, items), 3);
    }
    std::string id = "BV17x411w7KC";
    VideoInfo plain_info, quoted_info;
    plain.client.get_video_info(id, plain_info);
    quoted.client.get_video_info(id, quoted_info);
    EXPECT_EQ(quoted_info, plain_info);
    std::vector<QualityOption> plain_options, quoted_options;
    plain.client.get_qualities(id, "279786", plain_options);
    quoted.client.get_qualities(id, "279786", quoted_options);
    EXPECT_EQ(quoted_options, plain_options);
    EXPECT_EQ(quoted.client.get_streams(id, "279786", "64", "30280"),
              plain.client.get_streams(id, "279786", "64", "30280"));
    EXPECT_EQ(quoted.account, plain.account);
    SearchQuery plain_query, quoted_query;
    std::vector<SearchItem> plain_items, quoted_items;
    plain.client.search("x", plain_query, plain_items);
    quoted.client.search("x", quoted_query, quoted_items);
    EXPECT_EQ(quoted_query, plain_query);
    EXPECT_EQ(quoted_items, plain_items);
}

TEST(VideoSiteClient, QualitiesOfTheRecordedAnswer)
{
    SiteUnderTest s;
    s.account.cookies = fake_site_cookies;
    // The pre-filled "stale" entry must be gone afterwards, so the vector is replaced, not
    // appended to.
    std::vector<QualityOption> options{{"stale", "", true}};
    // 8 video streams (4 qualities, 2 codecs each) and 7 supported formats.
    ASSERT_EQ(s.client.get_qualities("BV117411r7R1", "146044693", options), 7);
    // Only qualities with a stream in the answer are available, so the three highest are listed
    // but marked false.
    const std::vector<QualityOption> expected = {
        {"125", "HDR 真彩", false}, {"120", "4K 超清", false}, {"116", "1080P 60帧", false},
        {"80", "1080P 高清", true}, {"64", "720P 高清", true}, {"32", "480P 清晰", true},
        {"16", "360P 流畅", true}};
    EXPECT_EQ(options, expected);

    const auto asked = s.site.requests_to("/x/player/wbi/playurl");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(signed_for(s.site, asked[0]));
    EXPECT_EQ(header_of(asked[0], "Cookie"), sent_cookies(fake_site_cookies));
}

// A playurl answer offering the given supported formats and listing video streams of the given
// ids in this order; each stream's address names its position.
static std::string stream_answer(const std::vector<int>& formats, const std::vector<int>& streams)
{
    // Each support format's description is "q" plus its id.
    std::string answer = R"({"code":0,"data":{"support_formats":[)";
    for (std::size_t i = 0; i < formats.size(); ++i)
        answer += (i ? "," : "") + std::string(R"({"quality":)") + std::to_string(formats[i]) +
                  R"(,"new_description":"q)" + std::to_string(formats[i]) + "\"}";
    answer += R"(],"dash":{"video":[)";
    // Each video stream's address is "v" plus its index in the streams list, so the chosen address
    // names the stream's position.
    for (std::size_t i = 0; i < streams.size(); ++i)
        answer += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(streams[i]) +
                  R"(,"baseUrl":"v)" + std::to_string(i) + "\"}";
    return answer + R"(],"audio":[{"id":30280,"baseUrl":"a0"}]}}})";
}

TEST(VideoSiteClient, EveryStreamCountsWhateverTheNumberOfCodecs)
{
    struct Case
    {
        const char* name;
        std::vector<int> formats;
        std::vector<int> streams;
        std::vector<bool> available;
        // The stream chosen for each format, "" when none.
        std::vector<std::string> chosen;
    };
    // A quality is available when any stream has its id, and get_streams takes the first such
    // stream. Otherwise it takes the first stream, as in "a single stream", where 116 gets v0. In
    // "mixed", 64 starts at index 1 and 32 at index 3. With no streams the video address is empty.
    const Case cases[] = {
        {"two codecs each",
         {80, 64, 32},
         {80, 80, 64, 64},
         {true, true, false},
         {"v0", "v2", "v0"}},
        {"one codec each",
         {80, 64, 32, 16},
         {80, 64, 32, 16},
         {true, true, true, true},
         {"v0", "v1", "v2", "v3"}},
        {"three codecs each",
         {80, 64, 32},
         {80, 80, 80, 64, 64, 64, 32, 32, 32},
         {true, true, true},
         {"v0", "v3", "v6"}},
        {"a single stream", {116, 16}, {16}, {false, true}, {"v0", "v0"}},
        {"mixed", {80, 64, 32}, {80, 64, 64, 32, 32, 32}, {true, true, true}, {"v0", "v1", "v3"}},
        {"no streams", {80}, {}, {false}, {""}},
    };
    for (const auto& c : cases) {
        SiteUnderTest s;
        s.site.answer_with("/x/player/wbi/playurl", stream_answer(c.formats, c.streams));
        std::vector<QualityOption> options;
        // The count returned is the number of support formats, not the number of streams.
        ASSERT_EQ(s.client.get_qualities("BV117411r7R1", "146044693", options),
                  static_cast<int>(c.formats.size()))
            << c.name;
        for (std::size_t i = 0; i < c.formats.size(); ++i) {
            EXPECT_EQ(options[i].quality, std::to_string(c.formats[i])) << c.name;
            EXPECT_EQ(options[i].available, c.available[i]) << c.name << " " << c.formats[i];
            const StreamPair pair = s.client.get_streams("BV117411r7R1", "146044693",
                                                         std::to_string(c.formats[i]), "30280");
            EXPECT_EQ(pair, (StreamPair{c.chosen[i], "a0"})) << c.name << " " << c.formats[i];
        }
    }
}

TEST(VideoSiteClient, StreamsOfTheWantedQualitiesOrTheFirstOnes)
{
    struct Case
    {
        const char* video_quality;
        const char* audio_quality;
        const char* video_file;
        const char* audio_file;
    };
    // The answer lists the HEVC stream of each quality first; audio ids 30232, 30280, 30216.
    const Case cases[] = {
        {"", "", "244954665_f9-1-100113.m4s", "244954665_nb3-1-30232.m4s"},
        {"64", "30280", "244954665_f9-1-100112.m4s", "244954665_nb3-1-30280.m4s"},
        {"16", "30216", "244954665_f9-1-100109.m4s", "244954665_nb3-1-30216.m4s"},
        {"125", "30251", "244954665_f9-1-100113.m4s", "244954665_nb3-1-30232.m4s"},
        {"", "30280", "244954665_f9-1-100113.m4s", "244954665_nb3-1-30280.m4s"},
    };
    SiteUnderTest s;
    const std::string streams = s.site.base_url() + "/upgcxcode/65/46/244954665/";
    for (const auto& c : cases) {
        const StreamPair pair =
            s.client.get_streams("BV117411r7R1", "146044693", c.video_quality, c.audio_quality);
        const std::string name =
            std::string("video \"") + c.video_quality + "\" audio \"" + c.audio_quality + "\"";
        EXPECT_EQ(pair.video_url.substr(0, pair.video_url.find('?')), streams + c.video_file)
            << name;
        EXPECT_EQ(pair.audio_url.substr(0, pair.audio_url.find('?')), streams + c.audio_file)
            << name;
    }
}

TEST(VideoSiteClient, StreamAddressesServeRealMediaToTheSiteOnly)
{
    SiteUnderTest s;
    const StreamPair pair = s.client.get_streams("BV117411r7R1", "146044693", "80", "30280");
    for (const auto& [address, expected] :
         {std::pair{pair.video_url, FakeVideoSite::video_stream()},
          std::pair{pair.audio_url, FakeVideoSite::audio_stream()}}) {
        // Stream bodies must be large and carry the marker at offset 4, so that the equality
        // checks below compare real media, not empty bodies.
        ASSERT_GT(expected.size(), 1000u);
        EXPECT_EQ(expected.substr(4, 4), "ftyp");
        const std::string from_the_site = site_page_headers(s.site.base_url());
        WebRequest whole{address};
        whole.headers = from_the_site;
        EXPECT_EQ(web_fetch(whole).body, expected) << address;
        WebRequest ranged{address};
        // A byte range 100-199 is 100 bytes starting at offset 100.
        ranged.headers = from_the_site + "\r\nRange: bytes=100-199";
        EXPECT_EQ(web_fetch(ranged).body, expected.substr(100, 100)) << address;
        // Another page, or no browser, is refused.
        for (const std::string& headers :
             {std::string("Referer: https://example.com/\r\nUser-Agent: ") + desktop_user_agent,
              "Referer: " + s.site.base_url() + "/\r\nUser-Agent: curl/7.88.1"}) {
            WebRequest elsewhere{address};
            elsewhere.headers = headers;
            EXPECT_EQ(web_fetch(elsewhere).body, "") << address << " " << headers;
        }
    }
}

TEST(VideoSiteClient, CommentFileOfTheFirstPart)
{
    for (const char* typed : {"BV17x411w7KC", "av170001"}) {
        SiteUnderTest s;
        s.account.cookies = fake_site_cookies;
        std::string id = typed;
        std::string title = "previous";
        // The title is set before the call so that its replacement by the video's title can be
        // seen.
        const std::string xml = s.client.get_comments_xml(id, title);
        EXPECT_EQ(xml, fixture_text("danmaku_short_25.xml")) << typed;
        EXPECT_EQ(title, "【MV】保加利亚妖王AZIS视频合辑") << typed;
        EXPECT_EQ(id, "BV17x411w7KC") << typed;

        const auto views = s.site.requests_to("/x/web-interface/view");
        ASSERT_EQ(views.size(), 1u) << typed;
        EXPECT_EQ(header_of(views[0], "Cookie"), sent_cookies(fake_site_cookies)) << typed;
        const auto files = s.site.requests_to("/279786.xml");
        ASSERT_EQ(files.size(), 1u) << typed;
        // The view request carries the account cookies, while the file request to the comment host
        // carries none.
        EXPECT_EQ(header_of(files[0], "Cookie"), "") << typed;
        // The file came deflated, as the site's comment host sends it.
        EXPECT_NE(header_of(files[0], "Accept-Encoding").find("deflate"), std::string::npos);
    }
}

TEST(VideoSiteClient, ViewByLinkFindsTheVideoThroughItsPage)
{
    SiteUnderTest s;
    struct Case
    {
        std::string text;
        std::string page_path;
        const char* aid;
    };
    // A bare BV id, an av number and a full page address with a query all lead to the page without
    // the query. The view is then fetched by the aid that page gives.
    const Case cases[] = {
        {"BV117411r7R1", "/video/BV117411r7R1", "85440373"},
        {"av170001", "/video/av170001", "170001"},
        {s.site.base_url() + "/video/BV17x411w7KC?p=2", "/video/BV17x411w7KC", "170001"},
    };
    for (const auto& c : cases) {
        const auto pages_before = s.site.requests_to(c.page_path).size();
        JsonDoc view;
        ASSERT_TRUE(view.parse(s.client.get_view_by_link(c.text))) << c.text;
        EXPECT_EQ(view.get_int("code"), 0) << c.text;
        EXPECT_EQ(view.get_text("data.aid"), c.aid) << c.text;
        EXPECT_EQ(s.site.requests_to(c.page_path).size(), pages_before + 1) << c.text;
        const auto views = s.site.requests_to("/x/web-interface/view");
        EXPECT_EQ(views.back().target, std::string("/x/web-interface/view?aid=") + c.aid);
        EXPECT_EQ(header_of(views.back(), "Cookie"), sent_cookies(""));
    }
    // Text that is no video address returns a fixed message instead of JSON, and no request is
    // sent.
    for (const char* not_a_video : {"", "hello", "https://example.com/"}) {
        const auto asked = s.site.requests().size();
        EXPECT_EQ(s.client.get_view_by_link(not_a_video), "请输入规范的Bilibili视频地址")
            << not_a_video;
        EXPECT_EQ(s.site.requests().size(), asked) << not_a_video;
    }
}

TEST(VideoSiteClient, AWorkersCopySendsTheCookiesOfWhenItWasMade)
{
    SiteUnderTest s;
    s.account.cookies = "SESSDATA=before";
    // The worker's copy is made before the cookies change and keeps the cookies it had then.
    const VideoSiteClient worker = s.client.for_worker();
    // The window thread signs in again while the worker runs.
    s.account.cookies = "SESSDATA=after";
    std::string id = "BV117411r7R1";
    VideoInfo info;
    // The worker is called with an empty stop argument, and its view request still carries
    // "before".
    ASSERT_EQ(worker.with_stop({}).get_video_info(id, info), 1);
    const auto asked = s.site.requests_to("/x/web-interface/view");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(header_of(asked[0], "Cookie"), sent_cookies("SESSDATA=before"));
}
