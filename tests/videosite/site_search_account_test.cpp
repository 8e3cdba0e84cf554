/*
 * Tests the site client's search and account calls against a fake site, and checks both what the
 * client parses and the requests the site records. Each test builds a SiteUnderTest, which holds
 * the fake site, the client and the account it reads cookies from. The client is called, and then
 * `requests_to` or `requests` on the site is used to inspect targets, signatures and Cookie
 * headers. One test instead drives the fake site's QR sign-in directly with `web_fetch`. The last
 * test serves the fake site over HTTPS with temporary certificates and fetches each picture
 * address the parsed answers give.
 */
#include "data/json_doc.h"
#include "data/text_helpers.h"
#include "net/web_fetch.h"
#include "services/endpoints.h"
#include "site_answers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

TEST(VideoSiteSearch, OnePageOfVideoResults)
{
    SiteUnderTest s;
    s.account.cookies = fake_site_cookies;
    // The last two fields start at zero so that the expectation below shows the answer filling
    // them, while page 2 and size 20 stay as given.
    SearchQuery query{2, 20, 0, 0};
    std::vector<SearchItem> items(5);
    // The vector starts with five items, and search returns the count of 3. The size check below
    // shows the vector is cut to that count.
    ASSERT_EQ(s.client.search("洛天依 a-b.c_d~", query, items), 3);
    EXPECT_EQ(query, (SearchQuery{2, 20, 50, 1000}));

    // Keeps the text from "//" on, so the host and port stay and the scheme is dropped. The
    // expected picture address then takes "https:" whatever scheme base_url uses.
    const std::string host = s.site.base_url().substr(s.site.base_url().find("//"));
    SearchItem first;
    first.bvid = "BV1Hk4y1B7Cx";
    first.author = {"36081646", "洛天依"};
    first.title = "【洛天依】2020.7.12洛天依生日会";
    first.pic = "https:" + host + "/bfs/archive/5347eafb5a65ad9a9ffc39063d686772ea1298c4.jpg";
    first.stats = {"269428", "30648", "24066", "4391", "2020-07-12 21:07:14"};
    first.duration = "58:6";
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], first);
    EXPECT_EQ(items[1].title, "【4K/布料/水手服】洛天依 - GimmexGimme");
    EXPECT_EQ(items[2].author.name, "赛亚♂sya");

    // Only this path's requests are kept, so the lookups the client makes to sign the request are
    // not counted.
    const auto asked = s.site.requests_to("/x/web-interface/wbi/search/all/v2");
    ASSERT_EQ(asked.size(), 1u);
    // Signed as the site signs today: sorted, "wts" added, encoded with "-_.~" kept as they are.
    EXPECT_EQ(asked[0].target.substr(0, asked[0].target.find("&wts=")),
              "/x/web-interface/wbi/search/all/v2?keyword="
              "%E6%B4%9B%E5%A4%A9%E4%BE%9D%20a-b.c_d~&page=2&pagesize=20");
    // The target check above stops at "&wts=" because that value changes with the clock, so the
    // signature itself is checked here.
    EXPECT_TRUE(signed_for(s.site, asked[0]));
    // Not the account's cookies: only the web ticket and the anonymous browser ids.
    EXPECT_EQ(header_of(asked[0], "Cookie"), sent_cookies(""));
}

TEST(VideoSiteSearch, OnlyTheKeywordMarkupLeavesTitles)
{
    struct Case
    {
        const char* title;
        const char* expected;
    };
    const Case cases[] = {
        {R"(<em class=\"keyword\">abc</em>def)", "abcdef"},
        {R"(a<em class=\"keyword\">b</em>c<em class=\"keyword\">d</em>)", "abcd"},
        {R"(<EM class=\"keyword\">a</EM>)", R"(<EM class="keyword">a</EM>)"},
        {R"(<em>a</em> &amp; <b>b</b>)", "<em>a &amp; <b>b</b>"},
        {R"(<em class=\"other\">a</em>)", R"(<em class="other">a)"},
        {R"(\u003cem class=\"keyword\"\u003e洛天依\u003c/em\u003e)", "洛天依"},
    };
    for (const auto& [title, expected] : cases) {
        SiteUnderTest s;
        // Eight empty groups come before the one holding the title, so the title sits at index 8
        // of the result array.
        s.site.answer_with("/x/web-interface/wbi/search/all/v2",
                           std::string(R"({"code":0,"data":{"result":[{},{},{},{},{},{},{},{},)") +
                               R"({"data":[{"title":")" + title + R"("}]}]}})");
        SearchQuery query;
        std::vector<SearchItem> items;
        ASSERT_EQ(s.client.search("k", query, items), 1) << title;
        EXPECT_EQ(items[0].title, expected) << title;
    }
}

TEST(VideoSiteAccount, ReadsTheSignedInAccount)
{
    SiteUnderTest s;
    // The returned account is optional-like: it is tested for presence, then dereferenced.
    const auto account = s.client.read_account(fake_site_cookies);
    ASSERT_TRUE(account);
    SiteAccount expected;
    expected.mid = "293793435";
    expected.face = s.site.base_url() + "/bfs/face/aebb2639a0d47f2ce1fec0631f412eaf53d4a0be.jpg";
    expected.uname = "社会易姐QwQ";
    expected.money = "172.4";
    expected.moral = "70";
    expected.email_verified = true;
    expected.mobile_verified = true;
    expected.level = {"6", "52689", "--"};
    // A millisecond value, shown in the computer's zone.
    expected.vip = {true, unix_time_text("1707494400000")};
    expected.cookies = fake_site_cookies;
    EXPECT_EQ(*account, expected);
    // Checks that the millisecond value produced a date at all, because the expected value is
    // built by the same helper the client is compared against.
    EXPECT_FALSE(expected.vip.due_date.empty());
    // The client's own account is the window's to write.
    EXPECT_EQ(s.account, SiteAccount{});

    const auto asked = s.site.requests_to("/x/web-interface/nav");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].target, "/x/web-interface/nav?build=0&mobi_app=web");
    EXPECT_EQ(header_of(asked[0], "Cookie"), sent_cookies(fake_site_cookies));
}

TEST(VideoSiteAccount, MemberLogOfEachKind)
{
    struct Case
    {
        int kind;
        const char* path;
        int count;
    };
    // Kinds 1 to 4 pick their own log, and 7, 0 and -1 all fall back to the coin log. Each row
    // repeats its count because the same client and site are reused through the loop.
    const Case cases[] = {
        {1, "/x/member/web/coin/log", 13},  {2, "/x/member/web/moral/log", 1},
        {3, "/x/member/web/exp/log", 2},    {4, "/x/member/web/login/log", 15},
        {7, "/x/member/web/coin/log", 13},  {0, "/x/member/web/coin/log", 13},
        {-1, "/x/member/web/coin/log", 13},
    };
    SiteUnderTest s;
    for (const auto& [kind, path, count] : cases) {
        JsonDoc log;
        ASSERT_TRUE(log.parse(s.client.get_member_log(kind, fake_site_cookies))) << kind;
        EXPECT_EQ(log.get_int("data.count"), count) << kind;
        // Takes the site's latest request, which is the one this iteration just sent.
        const auto asked = s.site.requests().back();
        EXPECT_EQ(asked.target, std::string(path) + "?jsonp=jsonp") << kind;
        EXPECT_EQ(header_of(asked, "Cookie"), sent_cookies(fake_site_cookies)) << kind;
    }
    // Returned unparsed, whatever it says.
    JsonDoc refused;
    // With empty cookies the site refuses, and get_member_log still returns the body as text, so
    // it parses and shows code -101.
    ASSERT_TRUE(refused.parse(s.client.get_member_log(1, "")));
    EXPECT_EQ(refused.get_int("code"), -101);
}

TEST(FakeVideoSiteSignIn, QrSignInSetsTheCookiesTheApiAccepts)
{
    SiteUnderTest s;
    // The fake site answers the polls in the order of these states.
    s.site.set_qr_scan_states(
        {QrScanState::NotScanned, QrScanState::Scanned, QrScanState::Confirmed});
    std::string cookies;
    WebRequest get_key{s.site.base_url() + "/x/passport-login/web/qrcode/generate"};
    JsonDoc key;
    ASSERT_TRUE(key.parse(web_fetch(get_key).body));
    const std::string qrcode_key = key.get_text("data.qrcode_key");
    EXPECT_NE(key.get_text("data.url").find("&qrcode_key=" + qrcode_key), std::string::npos);
    std::vector<std::string> states;
    // The cookies the previous poll received are sent with the next one. The expected list shows
    // the fourth poll, made after confirmation, still answering code "0".
    for (int poll = 0; poll < 4; ++poll) {
        WebRequest request{s.site.base_url() +
                           "/x/passport-login/web/qrcode/poll?qrcode_key=" + qrcode_key};
        request.cookies = cookies;
        JsonDoc state;
        ASSERT_TRUE(state.parse(web_fetch(request).body));
        EXPECT_EQ(state.get_int("code"), 0);
        states.push_back(state.get_text("data.code"));
        // After the fetch, `request.cookies` holds what the site set, and that is carried into the
        // next poll and finally into read_account.
        cookies = request.cookies;
    }
    EXPECT_EQ(states, (std::vector<std::string>{"86101", "86090", "0", "0"}));
    EXPECT_NE(cookies.find("SESSDATA="), std::string::npos);
    const auto account = s.client.read_account(cookies);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->mid, "293793435");
}

TEST(FakeVideoSiteHttps, PicturesOfEveryAnswerLoadWithEndpointsPointedAtTheSite)
{
    const TempDir folder;
    // The certificates are written under the temporary folder, which lives until the test ends.
    const FakeVideoSite site(make_test_certificates(folder.path()));
    // The endpoints loaded from an empty value are pointed at the fake site, and the client below
    // is built from those hosts, not from base_url.
    const Endpoints configured = site.endpoints_for(load_endpoints(""));
    trust_extra_ca_file(configured.ca_file);
    SiteAccount account;
    // The client of the configured hosts.
    VideoSiteClient client(account, configured.video_api, configured.video_web,
                           configured.video_comment);

    SearchQuery query;
    std::vector<SearchItem> items;
    ASSERT_EQ(client.search("洛天依", query, items), 3);
    std::string id = "BV117411r7R1";
    VideoInfo info;
    ASSERT_EQ(client.get_video_info(id, info), 1);
    const auto signed_in = client.read_account(fake_site_cookies);
    ASSERT_TRUE(signed_in);
    // Search, video info and account each build picture addresses, and each must be https and
    // serve the fake picture.
    for (const std::string& address : {items[0].pic, info.pic, info.owner.face, signed_in->face}) {
        EXPECT_EQ(address.substr(0, 8), "https://") << address;
        WebRequest request{address};
        EXPECT_EQ(web_fetch(request).body, FakeVideoSite::picture()) << address;
    }
    // Shows the fake picture is not empty, so the equality checks in the loop are not comparing
    // empty bodies.
    EXPECT_EQ(FakeVideoSite::picture().substr(0, 3), "\xFF\xD8\xFF");
    // Reached only after every fetch that needed the test CA.
    trust_extra_ca_file({});
}
