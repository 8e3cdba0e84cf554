#pragma once

#include "services/load_error.h"
#include "services/loader.h"
#include "videosite/qr_sign_in.h"
#include "videosite/video_site_client.h"

#include <functional>
#include <optional>
#include <string>

class ButtonView;
class ColumnListView;
class ComboBoxView;
class EditBoxView;
class GroupBoxView;
class LabelView;
class PictureView;
class ProgressBarView;
class TabsView;
class Tips;
class UiKit;
class Workers;

// Where the personal page finds its files: the saved sign-in ("UserData.db" in the
// configuration folder), the icons and the skins (folders ending in "/").
struct PersonalPageFiles
{
    std::string saved_sign_in;
    std::string icon_dir;
    std::string kernel_skin_dir;
};

// Page 0 of the video-site tab, "个人信息": QR sign-in to the site, the signed-in account's
// profile and logs, and the saved sign-in that the next visit restores. The QR code is polled on
// the main window's timer "二维码状态监控" every two seconds until the phone confirms or the
// code can no longer be used. Every request runs on a worker and hands its answer to the window
// in one posted call, so a site that does not answer never holds the window up.
class PersonalPage
{
public:
    // Registers the page's handlers and sets up its log list. `passport_base` is the passport
    // host ("https://host", no trailing "/"). The page writes `account` when a sign-in succeeds.
    PersonalPage(UiKit& kit, Tips& tips, Workers& workers, const VideoSiteClient& site,
                 SiteAccount& account, std::string passport_base, PersonalPageFiles files);

    // A click on the QR picture: a new code is fetched, drawn and polled.
    void start_qr_sign_in();
    // One tick of the poll timer: asks how the code stands, unless the last request for the
    // code is still on its way.
    void poll_qr_sign_in();
    // Reads the account signed in with `cookies` and fills the profile when the answer comes;
    // tips say how it went ("自动登录…" when `automatic`, else "扫码登录…"), and `then` learns
    // whether it worked.
    void sign_in_with_cookies(const std::string& cookies, bool automatic,
                              std::function<void(bool signed_in)> then = {});
    // Fills the log list with the account's log of `kind` (1 coins, 2 moral, 3 experience,
    // 4 sign-ins) when the answer comes.
    void load_member_log(int kind, const std::string& cookies);
    // Whether a request of the page is on its way.
    bool loading() const { return qr_loading_ || signing_in_ || log_loading_; }
    // The video-site page opened: while both its tabs still show their first page, signs in from
    // the saved sign-in when there is one, and shows the profile when that worked.
    void restore_saved_sign_in();
    // The main window tells whether it shows the video-site page: a QR code left behind on
    // another page is reset at the next poll.
    void set_site_page_shown(bool shown) { site_page_shown_ = shown; }
    void save_sign_in_file();
    void clear_sign_in_file();

private:
    // What a sign-in brings back from the site: the account, its avatar and its log.
    struct SignIn
    {
        SiteAccount account;
        std::string avatar;
        int log_kind = 1;
        std::string log;
    };
    // A new code and the picture drawn from it.
    struct DrawnCode
    {
        QrCode code;
        std::string picture;
    };
    // The passport's cookies after a request, whatever it brought, and what it brought.
    template <typename Records> struct PassportAnswer
    {
        std::string cookies;
        Loaded<Records> found;
    };

    void show_new_code(PassportAnswer<DrawnCode> answer);
    void show_poll_answer(const QrPollAnswer& answer);
    bool show_sign_in(const Loaded<SignIn>& found, bool automatic);
    void show_member_log(int kind, const std::string& body);
    void reset_qr();
    void show_level(const SiteAccount& account);
    void show_moral(const std::string& moral);
    void show_membership(const SiteAccount& account);
    void watch_hint(EditBoxView& box, const char* hint, bool masked);
    std::string progress_skin(int index) const;

    UiKit& kit_;
    Tips& tips_;
    const VideoSiteClient& site_;
    SiteAccount& account_;
    std::string passport_base_;
    PersonalPageFiles files_;
    // Cookies the passport host set, sent back to it with every request.
    std::string passport_cookies_;
    std::string qr_key_;

    // The main window's pages and the video-site tabs, which say whether this page is shown.
    TabsView& site_tabs_;
    bool site_page_shown_ = false;
    TabsView& pages_;
    TabsView& methods_;
    GroupBoxView& qr_box_;
    PictureView& qr_picture_;
    LabelView& qr_hint_;
    PictureView& avatar_;
    LabelView& nickname_;
    LabelView& level_;
    LabelView& experience_;
    ProgressBarView& experience_bar_;
    GroupBoxView& coins_;
    PictureView& phone_verified_;
    PictureView& email_verified_;
    LabelView& moral_;
    LabelView& moral_of_most_;
    ProgressBarView& moral_bar_;
    GroupBoxView& profile_;
    ComboBoxView& log_kind_;
    ColumnListView& log_list_;

    bool qr_loading_ = false;
    bool signing_in_ = false;
    bool log_loading_ = false;
    // Last, so requests still running are stopped before the rest of the page goes away.
    Loader qr_loader_;
    Loader account_loader_;
    Loader log_loader_;
};
