/*
 * Checks how the client treats refusals of its video-info request. The fake site is told to refuse
 * view_path a set number of times, with -1 keeping it refusing, using a chosen body and HTTP
 * status. The manual pacing clock records each wait instead of sleeping. A risk-control refusal is
 * retried once after RequestPacing::refusal_pause, other failures are not retried, and requests
 * then stay spacing apart until calm_period has passed.
 */
#include "site_answers.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr const char* view_path = "/x/web-interface/view";

// Builds a site-style answer: answer_of_code(-404, "x") gives {"code":-404,"message":"x","ttl":1}.
// data, when given, is appended raw as the data field, and message is inserted unescaped.
std::string answer_of_code(int code, const std::string& message, const std::string& data = "")
{
    return R"({"code":)" + std::to_string(code) + R"(,"message":")" + message + R"(","ttl":1)" +
           (data.empty() ? "" : R"(,"data":)" + data) + "}";
}

} // namespace

TEST(SiteRefusal, RiskControlIsToldApartAndRetriedOnceAfterAPause)
{
    struct Case
    {
        const char* what;
        std::string body;
        int status;
        SiteRefusal refusal;
        const char* tip;
    };
    const std::string voucher = R"({"v_voucher":"voucher_4a1f0e2c"})";
    // Codes -352, -412 and -403 in the body and HTTP status 412 all count as risk control. Only a
    // message asking to sign in turns -352 into RiskControlSignIn; the voucher alone changes
    // nothing.
    const Case cases[] = {
        {"-352 with voucher", answer_of_code(-352, "风控校验失败", voucher), 200,
         SiteRefusal::RiskControl, "请求被站点风控拦截，请稍后再试"},
        {"-352", answer_of_code(-352, "-352"), 200, SiteRefusal::RiskControl,
         "请求被站点风控拦截，请稍后再试"},
        {"-412", answer_of_code(-412, "请求被拦截"), 200, SiteRefusal::RiskControl,
         "请求被站点风控拦截，请稍后再试"},
        {"-403", answer_of_code(-403, "访问权限不足"), 200, SiteRefusal::RiskControl,
         "请求被站点风控拦截，请稍后再试"},
        {"HTTP 412", "<html><body>412 Precondition Failed</body></html>", 412,
         SiteRefusal::RiskControl, "请求被站点风控拦截，请稍后再试"},
        {"asks to sign in", answer_of_code(-352, "请登录后再试", voucher), 200,
         SiteRefusal::RiskControlSignIn, "请求被站点风控拦截，请登录后再试"},
    };
    for (const auto& c : cases) {
        SiteUnderTest s;
        s.site.refuse(view_path, -1, c.body, c.status);
        std::string id = "BV117411r7R1";
        VideoInfo info;
        // 0 means no info was got.
        EXPECT_EQ(s.client.get_video_info(id, info), 0) << c.what;
        EXPECT_EQ(s.client.refusal(), c.refusal) << c.what;
        EXPECT_STREQ(refusal_text(s.client.refusal()), c.tip) << c.what;
        // Two requests: the first, and the single retry after the pause.
        EXPECT_EQ(s.site.requests_to(view_path).size(), 2u) << c.what;
        // The pause before the retry is the only wait.
        EXPECT_EQ(s.pacing.waits(), (std::vector{RequestPacing::refusal_pause})) << c.what;
    }
}

TEST(SiteRefusal, OtherFailuresAreNoRefusalAndAreNotRetried)
{
    SiteUnderTest s;
    // Code -404 is an ordinary failure: one request, no pause, no refusal recorded.
    s.site.refuse(view_path, -1, answer_of_code(-404, "啥都木有"));
    std::string id = "BV117411r7R1";
    VideoInfo info;
    EXPECT_EQ(s.client.get_video_info(id, info), 0);
    EXPECT_EQ(s.client.refusal(), SiteRefusal::None);
    EXPECT_STREQ(refusal_text(s.client.refusal()), "");
    EXPECT_EQ(s.site.requests_to(view_path).size(), 1u);
    EXPECT_TRUE(s.pacing.waits().empty());
}

TEST(SiteRefusal, AfterARefusalRequestsKeepASecondApartForAMinute)
{
    SiteUnderTest s;
    // Refused only once, then answered normally.
    s.site.refuse(view_path, 1, answer_of_code(-352, "-352"));
    std::string id = "BV117411r7R1";
    VideoInfo info;
    // Refused once, then answered: the retry after the pause succeeds.
    ASSERT_EQ(s.client.get_video_info(id, info), 1);
    EXPECT_EQ(s.client.refusal(), SiteRefusal::None);
    EXPECT_EQ(s.site.requests_to(view_path).size(), 2u);
    EXPECT_EQ(s.pacing.waits(), (std::vector{RequestPacing::refusal_pause}));

    // These two follow the refusal within calm_period, so each first waits spacing.
    ASSERT_EQ(s.client.get_video_info(id, info), 1);
    ASSERT_EQ(s.client.get_video_info(id, info), 1);
    EXPECT_EQ(s.pacing.waits(), (std::vector{RequestPacing::refusal_pause, RequestPacing::spacing,
                                             RequestPacing::spacing}));

    // Once calm_period has passed, the next request goes without waiting, so the record stays at
    // three waits.
    s.pacing.advance(RequestPacing::calm_period);
    ASSERT_EQ(s.client.get_video_info(id, info), 1);
    EXPECT_EQ(s.pacing.waits().size(), 3u);
}

TEST(SiteRefusal, AWorkersCopyRemembersTheRefusalOfItsOwnAction)
{
    SiteUnderTest s;
    s.site.refuse(view_path, -1, answer_of_code(-412, "请求被拦截"));
    const VideoSiteClient refused = s.client.for_worker();
    std::string id = "BV117411r7R1";
    VideoInfo info;
    EXPECT_EQ(refused.get_video_info(id, info), 0);
    // The refusal is read from the copy that made the request, not from s.client.
    EXPECT_EQ(refused.refusal(), SiteRefusal::RiskControl);
    // A new action starts with no refusal.
    EXPECT_EQ(s.client.for_worker().refusal(), SiteRefusal::None);
}
