/*
 * Tests how the client signs requests and gets the browser ids and signing keys it needs. Signing
 * keys come from the nav path and browser ids from the spi path, and both are fetched once and
 * reused until they fail, are refused or the site's day changes. The fake site can rotate its keys
 * or answer faultily, and the tests count requests per path to see which fetches and retries
 * happened. `search_count` runs one search and returns the item count.
 */
#include "site_answers.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* search_path = "/x/web-interface/wbi/search/all/v2";
constexpr const char* nav_path = "/x/web-interface/nav";

int search_count(SiteUnderTest& s)
{
    SearchQuery query;
    std::vector<SearchItem> items;
    return s.client.search("洛天依", query, items);
}

} // namespace

// Two searches in a row, so the counts below show the ids and keys were reused rather than fetched
// per search.
TEST(VideoSiteSigning, AnonymousSearchCarriesTheBrowserIdAndAValidSignature)
{
    SiteUnderTest s;
    ASSERT_EQ(search_count(s), 3);
    ASSERT_EQ(search_count(s), 3);
    const auto asked = s.site.requests_to(search_path);
    ASSERT_EQ(asked.size(), 2u);
    for (const auto& request : asked) {
        EXPECT_TRUE(signed_for(s.site, request));
        EXPECT_EQ(header_of(request, "Cookie"), sent_cookies(""));
    }
    // The ids and the keys are fetched once, not for every request.
    EXPECT_EQ(s.site.requests_to("/x/frontend/finger/spi").size(), 1u);
    EXPECT_EQ(s.site.requests_to(nav_path).size(), 1u);
}

// With the spi answer replaced by an error page, the client has no browser ids to send.
TEST(VideoSiteSigning, WithoutTheBrowserIdTheSiteRefusesTheSearch)
{
    SiteUnderTest s;
    s.site.answer_faultily("/x/frontend/finger/spi", FaultyAnswer::ErrorPage);
    EXPECT_EQ(search_count(s), 0);
    EXPECT_EQ(search_count(s), 0);
    // The refusal (-412) is the risk control's: each search is sent once more after the pause.
    EXPECT_EQ(s.client.refusal(), SiteRefusal::RiskControl);
    // Two searches, each sent twice, make the four requests. Only the web ticket goes in the
    // Cookie header because the browser ids are missing.
    const auto asked = s.site.requests_to(search_path);
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_TRUE(signed_for(s.site, asked[0]));
    EXPECT_EQ(header_of(asked[0], "Cookie"), std::string("bili_ticket=") + fake_web_ticket);
    // A failed answer is not kept: the ids are asked for again at the next request.
    EXPECT_EQ(s.site.requests_to("/x/frontend/finger/spi").size(), 2u);
}

TEST(VideoSiteSigning, RefusedSignatureFetchesTheKeysAgainAndRetriesOnce)
{
    SiteUnderTest s;
    ASSERT_EQ(search_count(s), 3);
    // The first search has fetched keys, and rotating them makes the client's cached keys sign
    // wrongly.
    s.site.rotate_wbi_keys();
    ASSERT_EQ(search_count(s), 3);
    const auto asked = s.site.requests_to(search_path);
    // Three requests: the first search, the refused second search and its retry. That retry
    // follows a second nav fetch for the new keys.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_FALSE(signed_for(s.site, asked[1]));
    EXPECT_TRUE(signed_for(s.site, asked[2]));
    EXPECT_EQ(s.site.requests_to(nav_path).size(), 2u);

    std::vector<QualityOption> options;
    // Rotating again shows the playurl call takes the same refetch-and-retry path: one refused
    // request, one retried.
    s.site.rotate_wbi_keys();
    EXPECT_EQ(s.client.get_qualities("BV117411r7R1", "146044693", options), 7);
    EXPECT_EQ(s.site.requests_to("/x/player/wbi/playurl").size(), 2u);
}

TEST(VideoSiteSigning, ASignatureRefusedForGoodIsRetriedOnlyOnce)
{
    // Codes -352 and -403 both count as a refused signature. Each is answered every time, so two
    // requests show the retry happens once and then stops.
    for (const char* refusal : {R"({"code":-352,"message":"风控校验失败"})",
                                R"({"code":-403,"message":"访问权限不足"})"}) {
        SiteUnderTest s;
        s.site.answer_with(search_path, refusal);
        EXPECT_EQ(search_count(s), 0) << refusal;
        EXPECT_EQ(s.site.requests_to(search_path).size(), 2u) << refusal;
    }
    // Any other failure is not retried.
    SiteUnderTest s;
    s.site.answer_with(search_path, R"({"code":-400,"message":"请求错误"})");
    EXPECT_EQ(search_count(s), 0);
    EXPECT_EQ(s.site.requests_to(search_path).size(), 1u);
}

TEST(VideoSiteSigning, TheAccountsOwnCookiesWinOverTheBrowserIds)
{
    SiteUnderTest s;
    // The account's own buvid3 is set so the test can see whether the client's browser-id value
    // replaces it.
    s.account.cookies = "SESSDATA=x; buvid3=mine";
    std::string id = "BV117411r7R1";
    VideoInfo info;
    s.client.get_video_info(id, info);
    const auto views = s.site.requests_to("/x/web-interface/view");
    ASSERT_EQ(views.size(), 1u);
    const std::string sent = header_of(views[0], "Cookie");
    // 23 is the length of the account's cookie text, which must come first and unchanged.
    EXPECT_EQ(sent.substr(0, 23), "SESSDATA=x; buvid3=mine");
    EXPECT_EQ(sent.find("buvid3=8C4D"), std::string::npos);
    // A browser id the account lacks is still added after the account's cookies.
    EXPECT_NE(sent.find("buvid4="), std::string::npos);
}

TEST(VideoSiteSearchGroups, TheVideoGroupIsFoundByItsType)
{
    // Groups as the site may order them; the video group holds one item titled "v".
    const std::string video = R"({"result_type":"video","data":[{"title":"v"}]})";
    // This group holds two items, so choosing it by mistake would fail the count of 1.
    const std::string other = R"({"result_type":"media_ft","data":[{"title":"o"},{"title":"o"}]})";
    const std::string untyped = R"({"data":[{"title":"u"}]})";
    struct Case
    {
        std::string groups;
        const char* first_title;
    };
    // The first case puts the video group second among typed groups. The second case has it alone.
    // In the third no group has a type, and the group at index 8, the ninth, is used.
    const Case cases[] = {
        {other + "," + video + "," + other + "," + other + "," + other + "," + other + "," + other +
             "," + other + "," + other,
         "v"},
        {video, "v"},
        {untyped + "," + untyped + "," + untyped + "," + untyped + "," + untyped + "," + untyped +
             "," + untyped + "," + untyped + "," + R"({"data":[{"title":"eighth"}]})",
         "eighth"},
    };
    for (const auto& c : cases) {
        SiteUnderTest s;
        s.site.answer_with(search_path, R"({"code":0,"data":{"result":[)" + c.groups + "]}}");
        SearchQuery query;
        std::vector<SearchItem> items;
        ASSERT_EQ(s.client.search("k", query, items), 1) << c.groups;
        EXPECT_EQ(items[0].title, c.first_title) << c.groups;
    }
}

TEST(VideoSiteSigning, KeysAreFetchedOnceADayOfTheSite)
{
    FakeVideoSite site;
    SiteAccount account;
    // 01:00 on a day of the site's own zone (UTC+8).
    constexpr std::time_t site_day_start = 19701LL * 86400 - 8 * 3600;
    std::time_t now = site_day_start + 3600;
    // The last argument gives the client its clock, so the test moves time by changing `now`.
    VideoSiteClient client{account, site.base_url(), site.base_url(), site.base_url(),
                           [&now] { return now; }};
    SearchQuery query;
    std::vector<SearchItem> items;
    ASSERT_EQ(client.search("洛天依", query, items), 3);
    // 01:00 plus 20 hours is 21:00 on the same site day, so the keys are reused and nav is asked
    // once.
    now += 20 * 3600;
    ASSERT_EQ(client.search("洛天依", query, items), 3);
    EXPECT_EQ(site.requests_to(nav_path).size(), 1u);

    now += 4 * 3600; // past midnight of the site's zone
    ASSERT_EQ(client.search("洛天依", query, items), 3);
    EXPECT_EQ(site.requests_to(nav_path).size(), 2u);
    const auto asked = site.requests_to(search_path);
    ASSERT_EQ(asked.size(), 3u);
    // Four more hours make 01:00 on the next site day, which brings a second nav fetch. The
    // search's wts parameter is the clock's value in whole seconds.
    EXPECT_EQ(asked.back().params.find("wts")->second, std::to_string(now));
}
