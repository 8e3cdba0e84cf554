#include "site_answers.h"
#include "videosite/web_ticket.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* view_path = "/x/web-interface/view";
constexpr std::time_t start = 1700000000;

// A fake site and a signed-in client whose Unix time moves only when the test moves it.
struct TicketSite
{
    FakeVideoSite site;
    SiteAccount account = [] {
        SiteAccount signed_in;
        signed_in.cookies = fake_site_cookies;
        return signed_in;
    }();
    ManualPacingClock pacing;
    std::shared_ptr<std::time_t> now = std::make_shared<std::time_t>(start);
    VideoSiteClient client{account,
                           site.base_url(),
                           site.base_url(),
                           site.base_url(),
                           [now = now] { return *now; },
                           pacing.clock()};

    std::size_t tickets_asked() const { return site.requests_to(web_ticket_path).size(); }
    // Looks the fixture video up; the Cookie header of that lookup.
    std::string look_up()
    {
        std::string id = "BV117411r7R1";
        VideoInfo info;
        EXPECT_EQ(client.get_video_info(id, info), 1);
        return header_of(site.requests_to(view_path).back(), "Cookie");
    }
};

} // namespace

// The ticket is asked for once, signed as the site's web player signs it, carried on every API
// request of the next three days, and asked for again when it has run out.
TEST(WebTicket, IsAskedOnceCarriedAndRenewedWhenItRunsOut)
{
    TicketSite s;
    const std::string ticket_cookie = std::string("bili_ticket=") + fake_web_ticket;
    EXPECT_NE(s.look_up().find(ticket_cookie), std::string::npos);
    ASSERT_EQ(s.tickets_asked(), 1u);
    const SiteRequest asked = s.site.requests_to(web_ticket_path).front();
    EXPECT_EQ(asked.method, "POST");
    const httplib::Params expected = {
        {"key_id", "ec02"},
        {"hexsign", "bb79f0d980ffbb51597aa1a3e8b55603025cc1322ac766f4c1a98852e6182514"},
        {"context[ts]", "1700000000"},
        {"csrf", "41b8c4a5e07f2e7c"}};
    EXPECT_EQ(asked.params, expected);

    SearchQuery query;
    std::vector<SearchItem> items;
    EXPECT_GT(s.client.search("拜年祭", query, items), 0);
    EXPECT_NE(header_of(s.site.requests_to("/x/web-interface/wbi/search/all/v2").back(), "Cookie")
                  .find(ticket_cookie),
              std::string::npos);
    *s.now = start + web_ticket_lifetime - 1;
    EXPECT_NE(s.look_up().find(ticket_cookie), std::string::npos);
    EXPECT_EQ(s.tickets_asked(), 1u);

    *s.now = start + web_ticket_lifetime;
    s.look_up();
    EXPECT_EQ(s.tickets_asked(), 2u);
}

// A ticket request that fails (refused, not JSON, unsigned) leaves the lookup as it would be
// without one: the same answer, no error, and no ticket cookie.
TEST(WebTicket, AFailedTicketRequestChangesNothingElse)
{
    struct Case
    {
        const char* what;
        const char* body;
        int status;
    };
    const Case cases[] = {
        {"HTTP 500", "", 500},
        {"not JSON", "<html></html>", 200},
        {"refused", R"({"code":400,"message":"参数错误","ttl":1})", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketSite s;
        s.site.refuse(web_ticket_path, -1, c.body, c.status);
        std::string id = "BV117411r7R1";
        VideoInfo info;
        EXPECT_EQ(s.client.get_video_info(id, info), 1);
        EXPECT_EQ(info.title, "当我给拜年祭的快板加了电音配乐…");
        EXPECT_EQ(s.client.load_error(), std::nullopt);
        const std::string cookies = header_of(s.site.requests_to(view_path).back(), "Cookie");
        EXPECT_EQ(cookies, std::string(fake_site_cookies) + "; " + fake_browser_cookies);
        EXPECT_EQ(s.tickets_asked(), 1u);
    }
}
