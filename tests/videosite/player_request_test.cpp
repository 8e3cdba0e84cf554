/*
 * Checks that requests for a part's streams carry the query values, wbi signature and headers of
 * the site's desktop web player. The first two tests read back what the fake site recorded of each
 * request. The last builds signed requests by hand to show that the fake site answers -352 to an
 * old browser's User-Agent or to another site's Referer. Signed in and signed out differ only in
 * try_look, which is sent only without cookies.
 */
#include "data/json_doc.h"
#include "net/web_fetch.h"
#include "site_answers.h"
#include "videosite/player_request.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace {

// The value of a query parameter the fake site received; nothing when it was not sent.
std::optional<std::string> parameter_of(const SiteRequest& request, const std::string& name)
{
    const auto found = request.params.find(name);
    // Returns nullopt rather than an empty string, so a parameter sent empty is told apart from
    // one never sent.
    return found == request.params.end() ? std::nullopt : std::optional(found->second);
}

} // namespace

TEST(PlayerStreamRequest, CarriesTheValuesOfTheSitesWebPlayer)
{
    // Marks a parameter that must not be sent at all.
    const std::optional<std::string> absent;
    struct Case
    {
        const char* name;
        std::optional<std::string> signed_out;
        std::optional<std::string> signed_in;
    };
    // Each row gives the value expected without, then with, sign-in cookies.
    const Case cases[] = {
        {"bvid", "BV117411r7R1", "BV117411r7R1"},
        {"cid", "146044693", "146044693"},
        {"fnval", "4048", "4048"},
        {"fnver", "0", "0"},
        {"fourk", "1", "1"},
        {"qn", "0", "0"},
        {"otype", "json", "json"},
        {"try_look", "1", absent},
        {"dm_img_list", "[]", "[]"},
        {"dm_img_str", "V2ViR0wgMS4wIChPcGVuR0wgRVMgMi4wIENocm9taXVtKQ",
         "V2ViR0wgMS4wIChPcGVuR0wgRVMgMi4wIENocm9taXVtKQ"},
        {"dm_cover_img_str",
         "QU5HTEUgKEludGVsLCBJbnRlbChSKSBVSEQgR3JhcGhpY3MgRGlyZWN0M0QxMSB2c181XzAgcHNfNV8wLCBEM0Qx"
         "MSlHb29nbGUgSW5jLiAoSW50ZW",
         "QU5HTEUgKEludGVsLCBJbnRlbChSKSBVSEQgR3JhcGhpY3MgRGlyZWN0M0QxMSB2c181XzAgcHNfNV8wLCBEM0Qx"
         "MSlHb29nbGUgSW5jLiAoSW50ZW"},
        {"dm_img_inter", R"({"ds":[],"wh":[0,0,0],"of":[0,0,0]})",
         R"({"ds":[],"wh":[0,0,0],"of":[0,0,0]})"},
    };
    // Each pass uses a new SiteUnderTest, so the request log holds only that pass's requests.
    for (const bool signed_in : {false, true}) {
        SiteUnderTest s;
        if (signed_in)
            s.account.cookies = fake_site_cookies;
        std::vector<QualityOption> options;
        // The site refuses (-352) a stream request that lacks any of these values.
        ASSERT_EQ(s.client.get_qualities("BV117411r7R1", "146044693", options), 7) << signed_in;

        const auto asked = s.site.requests_to("/x/player/wbi/playurl");
        // Exactly one playurl request is expected, so asked[0] is the one being checked.
        ASSERT_EQ(asked.size(), 1u) << signed_in;
        for (const auto& c : cases)
            EXPECT_EQ(parameter_of(asked[0], c.name), signed_in ? c.signed_in : c.signed_out)
                << c.name << (signed_in ? " signed in" : " signed out");
        EXPECT_TRUE(signed_for(s.site, asked[0])) << signed_in;
        // The Referer is the site's root with a trailing slash: base_url() + "/".
        EXPECT_EQ(header_of(asked[0], "Referer"), s.site.base_url() + "/") << signed_in;
        EXPECT_EQ(header_of(asked[0], "User-Agent"), desktop_user_agent) << signed_in;
    }
}

// Every request made by a video lookup and the quality lookup after it, not just playurl, must
// carry the same Referer and User-Agent.
TEST(PlayerStreamRequest, EveryApiRequestComesFromTheSitesPagesInADesktopBrowser)
{
    SiteUnderTest s;
    std::string id = "BV117411r7R1";
    VideoInfo info;
    // A return of 1 means the info was got; get_video_info fills info.cid, which the quality
    // request then uses.
    ASSERT_EQ(s.client.get_video_info(id, info), 1);
    std::vector<QualityOption> options;
    ASSERT_EQ(s.client.get_qualities(id, info.cid, options), 7);
    for (const auto& request : s.site.requests()) {
        EXPECT_EQ(header_of(request, "Referer"), s.site.base_url() + "/") << request.path;
        EXPECT_EQ(header_of(request, "User-Agent"), desktop_user_agent) << request.path;
    }
}

// A "%BASE%" in a case's headers is replaced by the site's address, which is known only once the
// site is running.
TEST(PlayerStreamRequest, TheSiteRefusesAStreamRequestOfAnOldClient)
{
    struct Case
    {
        const char* what;
        std::string headers;
    };
    const Case cases[] = {
        {"old browser",
         "Referer: %BASE%/\r\nUser-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) "
         "AppleWebKit/537.36 (KHTML, like Gecko) Chrome/88.0.4324.150 Safari/537.36"},
        {"other site",
         std::string("Referer: https://www.example.com/\r\nUser-Agent: ") + desktop_user_agent},
    };
    for (const auto& c : cases) {
        FakeVideoSite site;
        const auto keys = site.wbi_keys();
        std::string headers = c.headers;
        // The 6 is the length of "%BASE%".
        if (const auto at = headers.find("%BASE%"); at != std::string::npos)
            headers.replace(at, 6, site.base_url());
        const QueryParameters parameters =
            player_stream_parameters("BV117411r7R1", "146044693", false);
        // The query is signed as the client signs it, with a fixed timestamp, so only the headers
        // differ from an accepted request.
        WebRequest request{
            site.base_url() + "/x/player/wbi/playurl?" +
            wbi_signed_query(parameters, wbi_mixin_key(keys.first, keys.second), 1700000000)};
        request.headers = headers;
        // The browser cookies go along too, so their absence cannot explain the refusal.
        request.cookies = fake_browser_cookies;
        JsonDoc answer;
        ASSERT_TRUE(answer.parse(web_fetch(request).body)) << c.what;
        // -352 is the same code an incomplete stream request gets.
        EXPECT_EQ(answer.get_int("code"), -352) << c.what;
    }
}
