/*
 * Checks that VideoSiteClient calls end with their failure values and leave the caller's records
 * as they were when the site answers badly, refuses, cannot be reached or stops answering. It also
 * checks that answers with missing fields read as empty values rather than failures.
 * SiteUnderTest's fake site serves chosen bodies on each API path. A RawListener that never
 * answers shows that the requests of a worker copy share one deadline.
 */
#include "site_answers.h"
#include "support/raw_listener.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One bad body, and the name printed with each failing expectation. Each body is served on all the
// paths in api_paths at once.
struct BadAnswer
{
    const char* name;
    std::string body;
};

// No body, a body that is not JSON, and JSON cut off mid-object. The last three are JSON whose
// code is negative, a quoted string or 1, so those codes fail even when data is complete.
const BadAnswer bad_answers[] = {
    {"empty body", ""},
    {"not JSON", "<html><body>502 Bad Gateway</body></html>"},
    {"cut short", R"({"code":0,"data":{"title":"x")"},
    {"code -404", R"({"code":-404,"message":"啥都木有","ttl":1,"data":{"title":"x","videos":1}})"},
    {"code as text", R"({"code":"-352","message":"风控校验失败","data":{"title":"x","videos":1}})"},
    {"code 1", R"({"code":1,"data":{"title":"x","videos":1}})"},
};

// The API paths that each bad body is served on in the first test.
const std::string api_paths[] = {"/x/web-interface/view", "/x/player/wbi/playurl",
                                 "/x/web-interface/wbi/search/all/v2", "/x/web-interface/nav"};

} // namespace

TEST(VideoSiteClientFailure, FailedAnswersLeaveEveryRecordUntouched)
{
    for (const auto& [name, body] : bad_answers) {
        // A fresh fake site and client for each body, so answers set for one case cannot leak into
        // the next.
        SiteUnderTest s;
        for (const auto& path : api_paths)
            s.site.answer_with(path, body);

        // The av-form id is still rewritten to its BV form while every answer fails, so that
        // rewrite does not wait on the site. The prefilled record must come back unchanged.
        std::string id = "av170001";
        VideoInfo info;
        info.title = "kept";
        info.pages = {{"1", "1", "kept", "00:01"}};
        const VideoInfo info_before = info;
        EXPECT_EQ(s.client.get_video_info(id, info), 0) << name;
        EXPECT_EQ(info, info_before) << name;
        EXPECT_EQ(id, "BV17x411w7KC") << name;

        // A stale option list stays as it was on failure. An answer that succeeds without
        // qualities empties it instead, as MissingFieldsReadAsEmpty shows.
        std::vector<QualityOption> options{{"80", "kept", true}};
        const auto options_before = options;
        EXPECT_EQ(s.client.get_qualities("BV17x411w7KC", "279786", options), 0) << name;
        EXPECT_EQ(options, options_before) << name;

        EXPECT_EQ(s.client.get_streams("BV17x411w7KC", "279786", "80", "30280"), StreamPair{})
            << name;

        std::string title = "kept";
        id = "BV17x411w7KC";
        // With the view lookup failed, the comment file of part 279786 is never asked for and the
        // title keeps its old text.
        EXPECT_EQ(s.client.get_comments_xml(id, title), "") << name;
        EXPECT_EQ(title, "kept") << name;
        EXPECT_TRUE(s.site.requests_to("/279786.xml").empty()) << name;

        // All four query fields and the one prefilled item must survive the failed search.
        SearchQuery query{3, 20, 50, 1000};
        std::vector<SearchItem> items(1);
        items[0].title = "kept";
        const auto items_before = items;
        EXPECT_EQ(s.client.search("洛天依", query, items), 0) << name;
        EXPECT_EQ(query, (SearchQuery{3, 20, 50, 1000})) << name;
        EXPECT_EQ(items, items_before) << name;

        EXPECT_FALSE(s.client.read_account(fake_site_cookies)) << name;
    }
}

TEST(VideoSiteClientFailure, TheSitesOwnRefusalsAreFailures)
{
    // The fake site's own answers. An unknown video id and a part id that is not among the video's
    // parts both fail.
    SiteUnderTest s;
    std::string id = "BV1xx411c7mD";
    VideoInfo info;
    EXPECT_EQ(s.client.get_video_info(id, info), 0);
    EXPECT_EQ(info, VideoInfo{});

    // A part that does not belong to the video.
    std::vector<QualityOption> options;
    EXPECT_EQ(s.client.get_qualities("BV117411r7R1", "279786", options), 0);
    EXPECT_TRUE(options.empty());

    // Signed out.
    EXPECT_FALSE(s.client.read_account(""));
}

TEST(VideoSiteClientFailure, UnreachableSiteGivesFailureValues)
{
    SiteAccount account;
    // Port 9 on the loopback: nothing listens there.
    const std::string nowhere = "http://127.0.0.1:9";
    // Every entry point tried here, the member-log and link calls included, returns its empty or
    // zero value when no connection can be made.
    VideoSiteClient client(account, nowhere, nowhere, nowhere);
    std::string id = "BV17x411w7KC";
    VideoInfo info;
    EXPECT_EQ(client.get_video_info(id, info), 0);
    std::vector<QualityOption> options;
    EXPECT_EQ(client.get_qualities(id, "279786", options), 0);
    EXPECT_EQ(client.get_streams(id, "279786", "", ""), StreamPair{});
    std::string title;
    EXPECT_EQ(client.get_comments_xml(id, title), "");
    SearchQuery query;
    std::vector<SearchItem> items;
    EXPECT_EQ(client.search("x", query, items), 0);
    EXPECT_FALSE(client.read_account("SESSDATA=x"));
    EXPECT_EQ(client.get_member_log(1, ""), "");
    EXPECT_EQ(client.get_view_by_link("BV17x411w7KC"), "");
}

// The requests of a worker's copy make up one action with one deadline: a site that takes the
// first request and never answers keeps the others from being sent, and the copy says the site
// could not be reached. The next copy is a new action, with its time again.
TEST(VideoSiteClientFailure, AWorkersRequestsEndAtOneDeadline)
{
    // Accepts connections and counts the requests it reads, but never answers them.
    RawListener mute(RawListener::Behaviour::Mute);
    // The listener's URL with its last character dropped, used as the base for all three hosts.
    const std::string host = mute.url().substr(0, mute.url().size() - 1);
    SiteAccount account;
    VideoSiteClient client(account, host, host, host);
    // 300 ms for the whole action keeps each case short.
    client.set_action_time_limit(std::chrono::milliseconds(300));
    struct Case
    {
        const char* name;
        std::function<bool(const VideoSiteClient&)> fails;
    };
    // Each case name lists, in order, the requests its call would make. fails returns true when
    // the call gives its failure value.
    const Case cases[] = {
        {"video (browser ids, view)",
         [](const VideoSiteClient& site) {
             std::string id = "BV17x411w7KC";
             VideoInfo info;
             return site.get_video_info(id, info) == 0;
         }},
        {"comments (browser ids, view, comment file)",
         [](const VideoSiteClient& site) {
             std::string id = "BV17x411w7KC";
             std::string title;
             return site.get_comments_xml(id, title).empty();
         }},
        {"view by link (page, browser ids, view)",
         [](const VideoSiteClient& site) { return site.get_view_by_link("BV17x411w7KC").empty(); }},
        {"search (keys, browser ids, search)",
         [](const VideoSiteClient& site) {
             SearchQuery query;
             std::vector<SearchItem> items;
             return site.search("x", query, items) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is taken per case because one listener serves every case. Exactly one more
        // read shows that only the first request of the action was sent.
        const int asked = mute.requests_read();
        // A fresh copy per case starts unreached-free with its own time, so an earlier case's
        // timeout does not carry over.
        const VideoSiteClient worker = client.for_worker();
        EXPECT_FALSE(worker.unreached());
        EXPECT_TRUE(c.fails(worker.with_stop({})));
        EXPECT_TRUE(worker.unreached());
        EXPECT_EQ(mute.requests_read(), asked + 1);
    }
    EXPECT_FALSE(client.unreached()) << "the client's own record is not the worker's";
}

TEST(VideoSiteClientFailure, MissingFieldsReadAsEmpty)
{
    SiteUnderTest s;
    // Answers with code 0 that lack the fields the client reads.
    s.site.answer_with("/x/web-interface/view", R"({"code":0,"data":{"videos":2}})");
    s.site.answer_with("/x/player/wbi/playurl", R"({"code":0,"data":{}})");
    s.site.answer_with("/x/web-interface/wbi/search/all/v2", R"({"code":0,"data":{"result":[]}})");
    s.site.answer_with("/x/web-interface/nav", R"({"code":0})");

    std::string id = "BV17x411w7KC";
    VideoInfo info;
    // videos alone yields two pages whose text fields are empty and whose durations read 00:00.
    // The return value is that page count.
    EXPECT_EQ(s.client.get_video_info(id, info), 2);
    VideoInfo expected;
    expected.bvid = id;
    expected.duration = "00:00";
    expected.videos = 2;
    expected.pages = {{"", "", "", "00:00"}, {"", "", "", "00:00"}};
    EXPECT_EQ(info, expected);

    std::vector<QualityOption> options{{"80", "stale", true}};
    // A successful answer without qualities empties the list, unlike a failed one.
    EXPECT_EQ(s.client.get_qualities(id, "279786", options), 0);
    EXPECT_TRUE(options.empty());
    EXPECT_EQ(s.client.get_streams(id, "279786", "80", "30280"), StreamPair{});

    SearchQuery query{2, 20, 50, 1000};
    std::vector<SearchItem> items(2);
    EXPECT_EQ(s.client.search("x", query, items), 0);
    // The first two query fields keep the caller's values, the last two fall to 0 when no result
    // counts come back, and items is cleared.
    EXPECT_EQ(query, (SearchQuery{2, 20, 0, 0}));
    EXPECT_TRUE(items.empty());

    SiteAccount account;
    account.cookies = "SESSDATA=x";
    // A nav answer with no data still reads as an account carrying only the given cookies.
    EXPECT_EQ(s.client.read_account("SESSDATA=x"), account);
}
