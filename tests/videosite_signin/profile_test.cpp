/*
 * Runs the personal page against the fake site through PersonalPageTest: a cookie sign-in fills
 * the profile from the nav answer, and nav_with changes single fields to drive the moral bar and
 * membership text. Further tests cover the log kinds and their columns, saving the cookies to a
 * file and restoring them on a fresh page, refusing corrupt files, and clearing after a yes/no
 * question. They end with the sign-in methods that stay closed and the account boxes' hints. Each
 * result is read from the fake kit's widgets, its tips and its message boxes.
 */
#include "personal_page_fixture.h"

#include <chrono>
#include <filesystem>
#include <sys/stat.h>

// A manual sign-in with the fixture account; every profile widget is read back from the fake kit.
TEST_F(PersonalPageTest, SignInFillsTheProfileFromTheAccount)
{
    ASSERT_TRUE(sign_in(fake_site_cookies, false));
    EXPECT_EQ(kit_.fake("图片框_个人资料_头像").picture(), FakeVideoSite::picture());
    EXPECT_EQ(kit_.fake("标签_个人资料_昵称").text(), "社会易姐QwQ");
    EXPECT_EQ(kit_.fake("标签_个人资料_等级").text(), "等级 6");
    EXPECT_EQ(kit_.fake("标签_个人资料_经验").text(), "52689/--");
    // The top level has no next experience: a full bar, in the level's skin.
    EXPECT_EQ(kit_.fake("进度条_个人资料_经验").position(), 100);
    // The experience bar uses the skin of the level, here 6.
    EXPECT_EQ(kit_.fake("进度条_个人资料_经验").skin(), progress_skin(6));
    EXPECT_EQ(kit_.fake("分组框_个人资料_硬币").text(), "172.4");
    EXPECT_TRUE(kit_.fake("图片_个人资料_手机验证").checked());
    EXPECT_TRUE(kit_.fake("图片_个人资料_邮箱验证").checked());
    // A successful sign-in switches the personal tabs to the profile page.
    EXPECT_EQ(profile_page(), 1);
    EXPECT_EQ(kit_.fake("分组框_个人资料").picture(), read_file(icon_dir() + "User_VIP.png"));
    // The coin log fills the list: delta, reason, time.
    auto& log = kit_.fake("列表框_个人资料_日志");
    ASSERT_EQ(log.row_count(), 13);
    EXPECT_FALSE(log.cell_text(0, 1).empty());
    EXPECT_EQ(new_tips(), std::vector<std::string>{"扫码登录成功"});
}

TEST_F(PersonalPageTest, MoralBarPositionAndSkin)
{
    struct Case
    {
        const char* moral;
        int position;
        int skin;
    };
    // The bar position is the moral value as a percent of 70, so 70 gives 100, 35 gives 50, 14
    // gives 20 and 0 gives 0. The skin index is set per case.
    const Case cases[] = {{"70", 100, 9}, {"14", 20, 0}, {"35", 50, 4}, {"0", 0, 0}};
    for (const auto& c : cases) {
        site_.answer_with("/x/web-interface/nav", nav_with("moral", c.moral));
        ASSERT_TRUE(sign_in(fake_site_cookies, true)) << c.moral;
        EXPECT_EQ(kit_.fake("标签_个人资料_节操").text(), std::string("节操 ") + c.moral);
        EXPECT_EQ(kit_.fake("标签_个人资料_节操1").text(), std::string(c.moral) + "/70");
        EXPECT_EQ(kit_.fake("进度条_个人资料_节操").position(), c.position) << c.moral;
        EXPECT_EQ(kit_.fake("进度条_个人资料_节操").skin(), progress_skin(c.skin)) << c.moral;
    }
}

TEST_F(PersonalPageTest, MembershipShowsTheDaysLeft)
{
    using namespace std::chrono;
    // Ten days from now in milliseconds, the unit of vipDueDate in the nav answer.
    const auto in_ten_days =
        duration_cast<milliseconds>((system_clock::now() + hours(24 * 10)).time_since_epoch());
    site_.answer_with("/x/web-interface/nav",
                      nav_with("vipDueDate", std::to_string(in_ten_days.count())));
    ASSERT_TRUE(sign_in(fake_site_cookies, false));
    EXPECT_EQ(kit_.fake("分组框_个人资料").text(), "大会员 10 天");

    // With vipStatus 0 the due date no longer counts and the box shows an ordinary member.
    site_.answer_with("/x/web-interface/nav", nav_with("vipStatus", "0"));
    ASSERT_TRUE(sign_in(fake_site_cookies, false));
    EXPECT_EQ(kit_.fake("分组框_个人资料").text(), "普通会员");
}

TEST_F(PersonalPageTest, FailedSignInLeavesTheProfile)
{
    // The tip differs by mode: manual and automatic sign-ins fail with different texts.
    EXPECT_FALSE(sign_in("SESSION=none", false));
    EXPECT_FALSE(sign_in("SESSION=none", true));
    EXPECT_EQ(new_tips(), (std::vector<std::string>{"扫码登录失败", "自动登录失败"}));
    EXPECT_EQ(profile_page(), 0);
    // A failed sign-in leaves the account as it was built.
    EXPECT_EQ(account_, SiteAccount{});
}

TEST_F(PersonalPageTest, SignInLogColumnsByKind)
{
    ASSERT_TRUE(sign_in(fake_site_cookies, false));
    auto& log = kit_.fake("列表框_个人资料_日志");
    // Kind 3 is the sign-in log; its IPs and places are shown as the site writes them.
    kit_.fake("组合框_个人资料_日志类型").choose(3);
    settle();
    ASSERT_EQ(log.row_count(), 15);
    // IP, time, state and place, as the site writes them.
    EXPECT_EQ(log.cell_text(0, 0), "240e:*:*:*:*:*:*:*");
    EXPECT_EQ(log.cell_text(0, 1), "2025-05-01 02:34:15");
    EXPECT_EQ(log.cell_text(0, 3), "中国广西梧州电信");
    // Kind 2 is the coin log: change, reason and time, with the fourth column unnamed.
    kit_.fake("组合框_个人资料_日志类型").choose(2);
    settle();
    EXPECT_EQ(log.row_count(), 2);
    EXPECT_EQ(log.cell_text(0, 1), "登录奖励");
    // Every kind of log names its columns.
    EXPECT_EQ(log.column_titles(), (std::vector<std::string>{"变化", "原因", "时间", ""}));
    kit_.fake("组合框_个人资料_日志类型").choose(3);
    settle();
    EXPECT_EQ(log.column_titles(), (std::vector<std::string>{"IP", "时间", "状态", "地址"}));
}

TEST_F(PersonalPageTest, SavedSignInRoundTripAndRestore)
{
    ASSERT_TRUE(sign_in(fake_site_cookies, false));
    kit_.fake("按钮_个人资料_保存信息").click();
    // The saved file must be readable and writable by its owner only.
    struct stat status
    {};
    ASSERT_EQ(::stat(saved_file().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // The file holds the cookies packed; unpacking gives them back unchanged.
    EXPECT_EQ(unpack(read_file(saved_file()).value_or("")), fake_site_cookies);

    // The next run: opening the video-site page signs in from the file.
    SiteAccount next_account;
    VideoSiteClient next_client{next_account, site_.base_url(), site_.base_url(), site_.base_url()};
    FakeKit next_kit;
    // The first tabs must be current, or restoring does nothing.
    for (const char* tabs : {"选择夹_Bilibili", "选择夹_个人页面"})
        next_kit.fake(tabs).set_current_page(0);
    Tips next_tips{next_kit, icon_dir()};
    Workers next_workers;
    PersonalPage next{next_kit,
                      next_tips,
                      next_workers,
                      next_client,
                      next_account,
                      site_.base_url(),
                      {saved_file(), icon_dir(), skin_dir()}};
    next.restore_saved_sign_in();
    settle(next_kit, next);
    EXPECT_EQ(next_kit.fake("选择夹_个人页面").current_page(), 1);
    EXPECT_EQ(next_account.cookies, fake_site_cookies);
    EXPECT_EQ(next_kit.fake("分组框_弹出提示_copy1").text(), "自动登录成功");
    // The first page's tips: the later automatic sign-in tipped on the second kit only.
    EXPECT_EQ(new_tips(), (std::vector<std::string>{"扫码登录成功", "CooKies 保存成功"}));
}

TEST_F(PersonalPageTest, CorruptSavedSignInFailsAndChangesNothing)
{
    // Text that was never packed, bytes after a short fixed prefix, and a packed file cut short.
    const std::string corrupt[] = {
        "not packed at all",
        std::string("\x0D\x0F\x3E\x03\x10\x00\x00\x00garbage", 15),
        pack(fake_site_cookies).substr(0, 12),
    };
    for (const auto& bytes : corrupt) {
        ASSERT_TRUE(write_file(saved_file(), bytes));
        // Requests so far, to prove a corrupt file makes no request to the site.
        const auto asked = site_.requests().size();
        page_.restore_saved_sign_in();
        settle();
        EXPECT_EQ(new_tips(), std::vector<std::string>{"自动登录失败"});
        EXPECT_EQ(profile_page(), 0);
        EXPECT_EQ(site_.requests().size(), asked);
        // A failed restore leaves the file as it was.
        EXPECT_EQ(read_file(saved_file()), bytes);
    }
}

TEST_F(PersonalPageTest, RestoreOnlyFromTheFirstTabsAndAnExistingFile)
{
    // No file yet: restoring does nothing and shows no tip.
    page_.restore_saved_sign_in();
    settle();
    EXPECT_TRUE(new_tips().empty());
    ASSERT_TRUE(write_file(saved_file(), pack(fake_site_cookies)));
    // With a file present but another video-site tab current, restoring still does nothing.
    kit_.fake("选择夹_Bilibili").set_current_page(2);
    page_.restore_saved_sign_in();
    EXPECT_TRUE(new_tips().empty());
    EXPECT_TRUE(account_.cookies.empty());
}

TEST_F(PersonalPageTest, ClearingAsksFirstAndKeepsTheProgramSignedIn)
{
    ASSERT_TRUE(sign_in(fake_site_cookies, false));
    kit_.fake("按钮_个人资料_保存信息").click();
    // Answering no keeps the file; yes removes it; a third click with no file fails.
    kit_.answer_yes_no(false);
    kit_.fake("按钮_个人资料_清除信息").click();
    EXPECT_TRUE(std::filesystem::exists(saved_file()));
    kit_.answer_yes_no(true);
    kit_.fake("按钮_个人资料_清除信息").click();
    EXPECT_FALSE(std::filesystem::exists(saved_file()));
    kit_.fake("按钮_个人资料_清除信息").click();
    EXPECT_EQ(new_tips(), (std::vector<std::string>{"扫码登录成功", "CooKies 保存成功",
                                                    "CooKies 清除成功", "CooKies 清除失败"}));
    const auto messages = kit_.messages();
    // One question for each of the three clicks, including the one with no file.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].title, "风险操作提示：");
    // Clearing touches only the file: the program stays signed in on the profile page.
    EXPECT_EQ(account_.cookies, fake_site_cookies);
    EXPECT_EQ(profile_page(), 1);
}

TEST_F(PersonalPageTest, FailedSaveSaysSo)
{
    // A directory in the file's place makes the save fail.
    std::filesystem::create_directory(saved_file());
    kit_.fake("按钮_个人资料_保存信息").click();
    EXPECT_EQ(new_tips(), std::vector<std::string>{"CooKies 保存失败"});
}

TEST_F(PersonalPageTest, OtherSignInMethodsAreNotOpen)
{
    auto& methods = kit_.fake("选择夹_登录方式");
    // Choosing either other method switches back to the first tab and tips that it is not open.
    methods.choose(1);
    EXPECT_EQ(methods.current_page(), 0);
    methods.choose(2);
    EXPECT_EQ(methods.current_page(), 0);
    EXPECT_EQ(new_tips(), (std::vector<std::string>{"帐号登录未开放", "QQ登录未开放"}));
}

TEST_F(PersonalPageTest, InputHintsAndPasswordMasking)
{
    for (const auto& [name, hint, masked] :
         {std::tuple{"编辑框_帐号登录_帐号", "哔哩哔哩帐号", false},
          std::tuple{"编辑框_帐号登录_密码", "哔哩哔哩密码", true}}) {
        auto& box = kit_.fake(name);
        box.set_text(hint);
        box.focus(true);
        // Focus clears the hint, turns the text black and masks only the password box.
        EXPECT_EQ(box.text(), "") << name;
        EXPECT_EQ(box.text_color(), 0xFF000000u) << name;
        EXPECT_EQ(box.password_mode(), masked) << name;
        box.focus(false);
        // Focus out with nothing typed restores the hint in grey, unmasked.
        EXPECT_EQ(box.text(), hint) << name;
        EXPECT_EQ(box.text_color(), 0xFFC0C0C0u) << name;
        EXPECT_FALSE(box.password_mode()) << name;
    }
}
