// The video-site pages in the main window, when the site's risk control refuses their requests.
#include "site_pages_fixture.h"
#include "videosite/personal_page.h"
#include "videosite/site_refusal.h"

#include <functional>

namespace {

constexpr const char* refused_with_voucher =
    R"({"code":-352,"message":"风控校验失败","ttl":1,"data":{"v_voucher":"voucher_51d0"}})";
constexpr const char* refused_plain = R"({"code":-352,"message":"-352","ttl":1})";
constexpr const char* intercepted = R"({"code":-412,"message":"请求被拦截","ttl":1})";
constexpr const char* asks_sign_in = R"({"code":-352,"message":"请先登录","ttl":1})";
constexpr const char* precondition_failed = "<html>412 Precondition Failed</html>";

constexpr const char* video = "BV117411r7R1";

} // namespace

class RiskControlTipsTest : public SitePagesTest
{
protected:
    // Types `input` into the page's box, clicks its button and waits until the button is back.
    void look_up(const char* box, const char* button, const std::string& input)
    {
        kit_->edit_box(box).set_text(input);
        click(button);
        ASSERT_TRUE(wait_until([&] { return kit_->button(button).enabled(); }, 30000));
    }
};

// Each page shows the risk control's tip, not its own failure tip, when the site refuses its
// request and the one retry; whatever form the refusal takes (a -352 with or without voucher, a
// -412, an HTTP 412).
TEST_F(RiskControlTipsTest, RefusedLoadsSayTheSiteRefusedThem)
{
    Application& app = open();
    struct Case
    {
        const char* name;
        const char* path;
        const char* body;
        int status;
        std::function<void()> load;
        const char* tip;
    };
    const auto parse = [this] { look_up("编辑框_视频解析_地址", "按钮_视频解析_解析", video); };
    const auto search = [this] {
        look_up("编辑框_视频搜索_关键字", "按钮_视频搜索_搜索", "拜年祭");
    };
    const auto cover = [this] { look_up("编辑框_封面解析_地址", "按钮_封面解析_解析", video); };
    const auto comments = [this] { look_up("编辑框_弹幕解析_地址", "按钮_弹幕解析_解析", video); };
    PersonalPage& personal = *app.main_window()->personal_page();
    const auto sign_in = [&] {
        personal.sign_in_with_cookies(fake_site_cookies, true);
        ASSERT_TRUE(wait_until([&] { return !personal.loading(); }, 30000));
    };
    const char* view = "/x/web-interface/view";
    const Case cases[] = {
        {"parse, -352", view, refused_with_voucher, 200, parse, risk_control_text},
        {"parse, streams -412", "/x/player/wbi/playurl", intercepted, 200, parse,
         risk_control_text},
        {"parse, HTTP 412", view, precondition_failed, 412, parse, risk_control_text},
        {"search, HTTP 412", "/x/web-interface/wbi/search/all/v2", precondition_failed, 412, search,
         risk_control_text},
        {"cover, -352", view, refused_plain, 200, cover, risk_control_text},
        {"comments, -412", view, intercepted, 200, comments, risk_control_text},
        {"sign-in, -352 asking to sign in", "/x/web-interface/nav", asks_sign_in, 200, sign_in,
         risk_control_sign_in_text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The request and its one retry are refused; the site answers again after that.
        site_.refuse(c.path, 2, c.body, c.status);
        c.load();
        EXPECT_EQ(new_tips(), Texts{c.tip});
    }
}
