#pragma once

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
class VideoSiteClient;
struct SiteAccount;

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
// code can no longer be used.
class PersonalPage
{
public:
    // Registers the page's handlers and sets up its log list. `passport_base` is the passport
    // host ("https://host", no trailing "/").
    PersonalPage(UiKit& kit, Tips& tips, VideoSiteClient& site, const SiteAccount& account,
                 std::string passport_base, PersonalPageFiles files);

    // A click on the QR picture: a new code is fetched, drawn and polled.
    void start_qr_sign_in();
    // One tick of the poll timer.
    void poll_qr_sign_in();
    // Reads the account signed in with `cookies` and fills the profile; tips say how it went
    // ("自动登录…" when `automatic`, else "扫码登录…").
    bool sign_in_with_cookies(const std::string& cookies, bool automatic);
    // Fills the log list with the account's log of `kind` (1 coins, 2 moral, 3 experience,
    // 4 sign-ins).
    void load_member_log(int kind, const std::string& cookies);
    // The video-site page opened: while both its tabs still show their first page, signs in from
    // the saved sign-in when there is one, and shows the profile when that worked.
    void restore_saved_sign_in();
    void save_sign_in_file();
    void clear_sign_in_file();

private:
    void reset_qr();
    void show_level(const SiteAccount& account);
    void show_moral(const std::string& moral);
    void show_membership(const SiteAccount& account);
    void watch_hint(EditBoxView& box, const char* hint, bool masked);
    std::string progress_skin(int index) const;

    UiKit& kit_;
    Tips& tips_;
    VideoSiteClient& site_;
    const SiteAccount& account_;
    std::string passport_base_;
    PersonalPageFiles files_;
    // Cookies the passport host set, sent back to it with every request.
    std::string passport_cookies_;
    std::string qr_key_;

    // The main window's pages and the video-site tabs, which say whether this page is shown.
    TabsView& main_pages_;
    TabsView& site_tabs_;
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
};
