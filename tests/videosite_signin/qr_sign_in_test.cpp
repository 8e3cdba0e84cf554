#include "personal_page_fixture.h"
#include "support/qr_decode.h"

#include <chrono>

namespace {

constexpr const char* generate_path = "/x/passport-login/web/qrcode/generate";
constexpr const char* poll_path = "/x/passport-login/web/qrcode/poll";

// A poll answer whose state is the JSON value `state`, written as it stands.
std::string poll_answer(const std::string& state)
{
    return R"({"code":0,"message":"0","ttl":1,"data":{"url":"","refresh_token":"","timestamp":0,)"
           R"("code":)" +
           state + R"(,"message":""}})";
}

std::string poll_answer(int code)
{
    return poll_answer(std::to_string(code));
}

} // namespace

TEST_F(PersonalPageTest, ScriptedPollSignsInAndStopsTheTimer)
{
    click_qr();
    ASSERT_TRUE(polling());
    EXPECT_FALSE(hint_shown());
    // The picture scans to the address the passport gave, with the key that is polled.
    const auto generated = site_.requests_to(generate_path);
    ASSERT_EQ(generated.size(), 1u);
    const std::string scanned = decode_qr(kit_.fake(qr_picture).picture());
    const auto key_at = scanned.find("qrcode_key=");
    ASSERT_NE(key_at, std::string::npos) << scanned;
    const std::string key = scanned.substr(key_at + 11, 32);

    struct Step
    {
        const char* title;
        bool polling;
    };
    const Step steps[] = {{"等待扫描二维码", true}, {"请点击确认登录", true}, {"登陆成功", false}};
    for (const auto& step : steps) {
        tick();
        EXPECT_EQ(title(), step.title);
        EXPECT_EQ(polling(), step.polling) << step.title;
    }
    const auto polls = site_.requests_to(poll_path);
    ASSERT_EQ(polls.size(), 3u);
    EXPECT_EQ(polls[0].params.find("qrcode_key")->second, key);
    EXPECT_EQ(new_tips(), std::vector<std::string>{"扫码登录成功"});
    EXPECT_EQ(profile_page(), 1);
    EXPECT_EQ(account_.mid, "293793435");
    EXPECT_NE(account_.cookies.find("SESSDATA="), std::string::npos);
}

TEST_F(PersonalPageTest, PollAnswersByTheirCode)
{
    struct Case
    {
        std::string answer;
        const char* title;
        bool polling;
        std::vector<std::string> tips;
    };
    const Case cases[] = {
        {poll_answer(86101), "等待扫描二维码", true, {}},
        {poll_answer(86090), "请点击确认登录", true, {}},
        {poll_answer(86038), "二维码已过期，点击图片刷新", true, {}},
        {poll_answer(86039), "未知错误", false, {}},
        // Only the number 0 confirms: values that read as 0 somewhere are not a state.
        {poll_answer(R"("zero")"), "未知错误", false, {}},
        {poll_answer(R"("0")"), "未知错误", false, {}},
        {poll_answer("false"), "未知错误", false, {}},
        {poll_answer("null"), "未知错误", false, {}},
        {poll_answer("4294967296"), "未知错误", false, {}},
        {poll_answer(R"("86101")"), "未知错误", false, {}},
        {R"({"code":0,"message":"0","ttl":1,"data":{}})", "未知错误", false, {}},
        {R"({"code":-400,"message":"请求错误","ttl":1})", "请求错误", false, {}},
        {"<html>502</html>", "扫码登录", false, {}},
        // Confirmed, but the passport set no cookies: the spent code's picture goes as well.
        {poll_answer(0), "扫码登录", false, {"扫码登录失败"}},
    };
    for (const auto& c : cases) {
        kit_.fake(qr_box).set_text("扫码登录");
        site_.answer_with(poll_path, c.answer);
        click_qr();
        tick();
        EXPECT_EQ(title(), c.title) << c.answer;
        EXPECT_EQ(polling(), c.polling) << c.answer;
        EXPECT_EQ(qr_shown(), c.polling) << c.answer;
        EXPECT_EQ(hint_shown(), !c.polling) << c.answer;
        EXPECT_EQ(new_tips(), c.tips) << c.answer;
        EXPECT_EQ(profile_page(), 0) << c.answer;
    }
}

TEST_F(PersonalPageTest, AClickAfterExpiryFetchesANewKeyAndPollsIt)
{
    site_.set_qr_scan_states({QrScanState::Expired});
    click_qr();
    tick();
    ASSERT_EQ(title(), "二维码已过期，点击图片刷新");
    const std::string first = kit_.fake(qr_picture).picture();

    site_.set_qr_scan_states({QrScanState::NotScanned});
    click_qr();
    EXPECT_TRUE(polling());
    EXPECT_NE(kit_.fake(qr_picture).picture(), first);
    tick();
    EXPECT_EQ(title(), "等待扫描二维码");
    const auto generated = site_.requests_to(generate_path);
    const auto polls = site_.requests_to(poll_path);
    ASSERT_EQ(generated.size(), 2u);
    EXPECT_NE(polls.front().params.find("qrcode_key")->second,
              polls.back().params.find("qrcode_key")->second);
}

TEST_F(PersonalPageTest, ATickWhileAPollIsOnItsWaySendsNoSecondPoll)
{
    click_qr();
    ASSERT_TRUE(kit_.fire_timer("Tarnel", "二维码状态监控"));
    // The poll has reached the site; its answer waits for the window to take it.
    ASSERT_TRUE(wait_until([this] { return site_.requests_to(poll_path).size() == 1; }));
    ASSERT_TRUE(kit_.fire_timer("Tarnel", "二维码状态监控"));
    settle();
    EXPECT_EQ(site_.requests_to(poll_path).size(), 1u);
    EXPECT_EQ(title(), "等待扫描二维码");
    EXPECT_TRUE(polling());
}

TEST_F(PersonalPageTest, LeavingThePageResetsAtTheNextTick)
{
    click_qr();
    tick();
    ASSERT_TRUE(polling());
    page_.set_site_page_shown(false);
    tick();
    EXPECT_FALSE(polling());
    EXPECT_FALSE(qr_shown());
    EXPECT_TRUE(hint_shown());
}

TEST_F(PersonalPageTest, FailedNewCodeLeavesNoTimerRunning)
{
    site_.answer_with(generate_path, R"({"code":-412,"message":"请求被拦截"})");
    click_qr();
    EXPECT_FALSE(polling());
    EXPECT_FALSE(qr_shown());
    EXPECT_TRUE(hint_shown());
}

// A passport that takes the request and never answers: the poll, then a new code, each end at
// their action's deadline with the tip that says the site could not be reached, and the page
// offers a new code.
TEST_F(PersonalPageTest, AStalledPassportEndsEachRequestWithATip)
{
    client_.set_action_time_limit(std::chrono::milliseconds(300));
    site_.stall(poll_path);
    click_qr();
    ASSERT_TRUE(polling());
    tick();
    EXPECT_EQ(site_.requests_to(poll_path).size(), 1u);
    EXPECT_EQ(new_tips(), std::vector<std::string>{site_unreached_text});
    EXPECT_FALSE(polling());
    EXPECT_FALSE(qr_shown());
    EXPECT_TRUE(hint_shown());

    site_.stall(generate_path);
    click_qr();
    EXPECT_EQ(site_.requests_to(generate_path).size(), 2u);
    EXPECT_EQ(new_tips(), std::vector<std::string>{site_unreached_text});
    EXPECT_FALSE(polling());
    EXPECT_FALSE(qr_shown());
    EXPECT_TRUE(hint_shown());
}
