#pragma once

#include "data/file_paths.h"
#include "data/packed_form.h"
#include "services/tips.h"
#include "services/workers.h"
#include "support/fake_kit.h"
#include "support/fake_video_site.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/wait_until.h"
#include "videosite/personal_page.h"
#include "videosite/video_site_client.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The personal page alone on a fake kit, against the fake site, with a configuration folder of
// its own. The page starts as the user sees it: the video-site page open on its first tab.
class PersonalPageTest : public testing::Test
{
protected:
    static constexpr const char* qr_picture = "图片框_登录二维码";
    static constexpr const char* qr_box = "分组框_扫码登录";

    PersonalPageTest()
    {
        kit_.load_window("Tarnel");
        page_.set_site_page_shown(true);
        kit_.fake("选择夹_Bilibili").set_current_page(0);
        for (const char* tabs : {"选择夹_个人页面", "选择夹_登录方式"})
            kit_.fake(tabs).set_current_page(0);
    }

    std::string skin_dir() const { return std::string(TARNEL_RUN_DIR_PATH) + "/Skin/Kernel/"; }
    std::string icon_dir() const { return std::string(TARNEL_RUN_DIR_PATH) + "/Skin/Image/Icon/"; }
    std::string saved_file() const { return (config_.path() / "UserData.db").string(); }

    // The titles of the tips shown since the last call.
    std::vector<std::string> new_tips()
    {
        std::vector<std::string> shown;
        for (;; ++tips_read_) {
            const std::string copy = "分组框_弹出提示_copy" + std::to_string(tips_read_ + 1);
            if (kit_.fake(copy).text().empty())
                break;
            shown.push_back(kit_.fake(copy).text());
        }
        return shown;
    }

    // Runs the hand-overs of the page's requests as the window would, until none is on its way.
    static void settle(FakeKit& kit, const PersonalPage& page)
    {
        while (page.loading())
            ASSERT_TRUE(wait_until([&kit] { return kit.run_posted() > 0; }));
    }
    void settle() { settle(kit_, page_); }

    // Signs in with `cookies` and waits for the answer; whether it worked.
    bool sign_in(const std::string& cookies, bool automatic)
    {
        bool signed_in = false;
        page_.sign_in_with_cookies(cookies, automatic, [&signed_in](bool ok) { signed_in = ok; });
        settle();
        return signed_in;
    }

    bool polling() const { return kit_.timer_period("Tarnel", "二维码状态监控") == 2000; }
    void click_qr()
    {
        kit_.fake(qr_picture).click();
        settle();
    }
    void tick()
    {
        ASSERT_TRUE(kit_.fire_timer("Tarnel", "二维码状态监控"));
        settle();
    }
    std::string title() const { return kit_.fake(qr_box).text(); }
    bool qr_shown() const { return !kit_.fake(qr_picture).picture().empty(); }
    bool hint_shown() const { return kit_.fake("标签_点击刷新二维码").visible(); }
    int profile_page() const { return kit_.fake("选择夹_个人页面").current_page(); }
    // The skin n of the progress-bar skin file.
    std::string progress_skin(int n) const
    {
        return split_skins(unpack(read_file(skin_dir() + "ProgressbarEx.ex").value_or("")))
            .at(static_cast<std::size_t>(n));
    }

    // The nav answer of the signed-in fixture account with one value replaced.
    std::string nav_with(const std::string& field, const std::string& value) const
    {
        std::string answer = read_file(fixture_path("nav.json")).value_or("");
        const std::string key = "\"" + field + "\": ";
        const auto at = answer.find(key) + key.size();
        return answer.replace(at, answer.find_first_of(",\n", at) - at, value);
    }

    FakeVideoSite site_;
    mutable FakeKit kit_;
    Workers workers_;
    TempDir config_;
    Tips tips_{kit_, icon_dir()};
    SiteAccount account_;
    VideoSiteClient client_{account_, site_.base_url(), site_.base_url(), site_.base_url()};
    PersonalPage page_{kit_,
                       tips_,
                       workers_,
                       client_,
                       account_,
                       site_.base_url(),
                       {saved_file(), icon_dir(), skin_dir()}};
    int tips_read_ = 0;
};
