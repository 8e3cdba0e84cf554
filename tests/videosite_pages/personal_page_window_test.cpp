#include "site_pages_fixture.h"
#include "support/qr_decode.h"
#include "videosite/personal_page.h"

// The sign-in in the real window against the fake site, the scripted poll playing the phone.
TEST_F(SitePagesTest, QrSignInFillsTheProfileInTheWindow)
{
    Application& app = open();
    app.main_window()->navigate(1);
    PersonalPage& page = *app.main_window()->personal_page();
    // Opening the page looks for a saved sign-in on a worker; the file is saved once it has looked.
    ASSERT_TRUE(wait_until([&page] { return !page.loading(); }, 20000));
    click("按钮_个人资料_保存信息"); // nothing signed in yet: an empty cookie text is saved too
    EXPECT_EQ(new_tips(), Texts{"CooKies 保存成功"});
    page.start_qr_sign_in();
    ASSERT_TRUE(wait_until([&page] { return !page.loading(); }, 20000));
    pump(50);
    save_screenshot(window(), "sign_in_qr");
    const std::string scanned = decode_qr(kit_->picture_box("图片框_登录二维码").picture());
    EXPECT_NE(scanned.find("qrcode_key="), std::string::npos) << scanned;

    // The poll timer asks until the scripted phone has confirmed, then stops.
    ASSERT_TRUE(wait_until(
        [&] { return kit_->group_box("分组框_扫码登录").text() == "登陆成功" && !page.loading(); },
        20000));
    pump(50);
    save_screenshot(window(), "sign_in_profile");
    EXPECT_EQ(kit_->label("标签_个人资料_昵称").text(), "社会易姐QwQ");
    EXPECT_EQ(kit_->tabs("选择夹_个人页面").current_page(), 1);
    EXPECT_GT(kit_->row_list("列表框_个人资料_日志").row_count(), 0);
    EXPECT_EQ(new_tips(), Texts{"扫码登录成功"});
}
