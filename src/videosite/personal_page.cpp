/*
 * Runs the personal page of the video-site tab: QR sign-in against the passport host, the profile
 * shown after a sign-in, the member logs, and the saved sign-in file. Three Loaders carry the
 * requests: qr_loader_ for new codes and polls, account_loader_ for the saved file and the account
 * read, and log_loader_ for log reloads. Each answer comes back to a callback that clears the
 * matching loading flag. Passport cookies go out with every QR request and come back with its
 * answer, so passport_cookies_ holds what the last answer brought. A drawn code starts the poll
 * timer, reset_qr drops the code, and a confirmed code leads into sign_in_with_cookies, which
 * fills the shared account and the profile.
 */
#include "videosite/personal_page.h"

#include "data/file_paths.h"
#include "data/json_doc.h"
#include "data/packed_form.h"
#include "data/qr_picture.h"
#include "kit/window_kit.h"
#include "services/tips.h"
#include "videosite/picture_fetch.h"
#include "videosite/qr_sign_in.h"
#include "videosite/saved_sign_in.h"
#include "videosite/video_site_client.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

namespace {

// start_timer and kill_timer find the poll timer by this window name together with poll_timer, so
// every call passes both constants.
constexpr const char* main_window = "Tarnel";
constexpr const char* poll_timer = "二维码状态监控";
// Two seconds between ticks of the poll; a tick that finds a request still on its way does
// nothing.
constexpr int poll_period_ms = 2000;
constexpr const char* account_hint = "哔哩哔哩帐号";
constexpr const char* password_hint = "哔哩哔哩密码";
// Opaque black for typed text and light grey for a hint, so a hint never looks like an entry.
constexpr Argb typed_color = 0xFF000000;
constexpr Argb hint_color = 0xFFC0C0C0;
constexpr int log_row_height = 36;
// More log rows than the site ever lists; a corrupt count must not exhaust memory.
constexpr int max_log_rows = 10000;
// The most moral this page counts: the denominator of the moral label and bar.
constexpr int full_moral = 70;

// A number written in a text; nothing when the text is not one.
std::optional<double> number_in(const std::string& text)
{
    double value = 0;
    int used = 0;
    // %n records how many characters the number used, so trailing text is refused: "12" gives 12,
    // "12abc" stops after 2 of 5 characters and gives nothing, and an empty text makes sscanf
    // return EOF rather than 1.
    if (std::sscanf(text.c_str(), "%lf%n", &value, &used) != 1 ||
        static_cast<std::size_t>(used) != text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The whole-number percentage `part` is of `whole`; a full bar when `whole` is not a positive
// number (the site's top level has no next experience, "--").
int percentage(const std::string& part, const std::string& whole)
{
    const auto total = number_in(whole);
    if (!total || *total <= 0)
        return 100;
    // Floored: 150 of 300 gives 50, and 2 of 3 gives 66 rather than 67; a part that is not a
    // number counts as 0. The result can pass 100, so callers clamp it before setting a bar.
    return static_cast<int>(std::floor(number_in(part).value_or(0) / *total * 100));
}

// The moral bar's skin for a position: 0 up to 20, 9 when full, else the position's first digit
// less one.
int moral_skin(int position)
{
    if (position <= 20)
        return 0;
    if (position == 100)
        return 9;
    // For 21 to 99 this is the tens digit less one: 45 gives '4' and skin 3, 21 gives skin 1, 99
    // gives skin 8.
    return std::to_string(position)[0] - '0' - 1;
}

// Whole days from now to a local "year-month-day HH:mm:ss" time, rounded.
long long days_until(const std::string& local_time)
{
    std::tm when{};
    // Any field that does not parse gives 0 days, so an unreadable due date shows as 0.
    if (std::sscanf(local_time.c_str(), "%d-%d-%d %d:%d:%d", &when.tm_year, &when.tm_mon,
                    &when.tm_mday, &when.tm_hour, &when.tm_min, &when.tm_sec) != 6)
        return 0;
    // std::tm counts years from 1900 and months from 0, so the written year and month are shifted
    // before mktime.
    when.tm_year -= 1900;
    when.tm_mon -= 1;
    // -1 lets mktime decide whether daylight saving applies at that local time.
    when.tm_isdst = -1;
    const double seconds = std::difftime(std::mktime(&when), std::time(nullptr));
    // A day is 86400 seconds and llround rounds halves away from zero: 36 hours ahead gives 1.5
    // and then 2, 12 hours past gives -0.5 and then -1.
    return std::llround(seconds / 86400);
}

} // namespace

PersonalPage::PersonalPage(UiKit& kit, Tips& tips, Workers& workers, const VideoSiteClient& site,
                           SiteAccount& account, std::string passport_base, PersonalPageFiles files)
    : kit_(kit), tips_(tips), site_(site), account_(account),
      passport_base_(std::move(passport_base)), files_(std::move(files)),
      site_tabs_(kit.tabs("选择夹_Bilibili")), pages_(kit.tabs("选择夹_个人页面")),
      methods_(kit.tabs("选择夹_登录方式")), qr_box_(kit.group_box("分组框_扫码登录")),
      qr_picture_(kit.picture_box("图片框_登录二维码")), qr_hint_(kit.label("标签_点击刷新二维码")),
      avatar_(kit.picture_box("图片框_个人资料_头像")), nickname_(kit.label("标签_个人资料_昵称")),
      level_(kit.label("标签_个人资料_等级")), experience_(kit.label("标签_个人资料_经验")),
      experience_bar_(kit.progress_bar("进度条_个人资料_经验")),
      coins_(kit.group_box("分组框_个人资料_硬币")),
      phone_verified_(kit.picture_box("图片_个人资料_手机验证")),
      email_verified_(kit.picture_box("图片_个人资料_邮箱验证")),
      moral_(kit.label("标签_个人资料_节操")), moral_of_most_(kit.label("标签_个人资料_节操1")),
      moral_bar_(kit.progress_bar("进度条_个人资料_节操")),
      profile_(kit.group_box("分组框_个人资料")),
      log_kind_(kit.combo_box("组合框_个人资料_日志类型")),
      log_list_(kit.column_list("列表框_个人资料_日志")),
      qr_loader_(workers, kit, WorkService::VideoSite),
      account_loader_(workers, kit, WorkService::VideoSite),
      log_loader_(workers, kit, WorkService::VideoSite)
{
    // Four placeholder columns; show_member_log renames and resizes them for each log kind.
    for (int width : {100, 160, 40, 140})
        log_list_.insert_column("", width);
    qr_picture_.on_click([this] { start_qr_sign_in(); });
    // The combo box's index 0 is log kind 1, so the index plus one is the kind; the log is read
    // with the cookies of the account signed in at that moment.
    log_kind_.on_selection_changed(
        [this](int index) { load_member_log(index + 1, account_.cookies); });
    kit.button("按钮_个人资料_保存信息").on_click([this] { save_sign_in_file(); });
    kit.button("按钮_个人资料_清除信息").on_click([this] { clear_sign_in_file(); });
    // Only the QR method on page 0 works: choosing another shows why, and every choice returns the
    // tabs to page 0.
    methods_.on_selection_changed([this](int method) {
        if (method == 1)
            tips_.show_failure("帐号登录未开放");
        else if (method == 2)
            tips_.show_failure("QQ登录未开放");
        methods_.set_current_page(0);
    });
    watch_hint(kit.edit_box("编辑框_帐号登录_帐号"), account_hint, false);
    watch_hint(kit.edit_box("编辑框_帐号登录_密码"), password_hint, true);
}

void PersonalPage::watch_hint(EditBoxView& box, const char* hint, bool masked)
{
    // Gaining focus with the hint shown empties the box for typing; losing it while empty puts the
    // hint back. Only the hint's exact text counts as the hint, so typed text equal to it is
    // emptied too.
    box.on_focus([&box, hint, masked](bool gained) {
        if (gained && box.text() == hint) {
            box.set_text("");
            box.set_text_color(typed_color);
            // A masked box hides its text only while real text is typed.
            if (masked)
                box.set_password_mode(true);
        } else if (!gained && box.text().empty()) {
            // Masking is turned off before the hint is written back, so the hint stays readable.
            if (masked)
                box.set_password_mode(false);
            box.set_text(hint);
            box.set_text_color(hint_color);
        }
    });
}

void PersonalPage::start_qr_sign_in()
{
    qr_hint_.set_visible(false);
    // Set before the request starts, so timer ticks skip their poll until the new code has been
    // shown.
    qr_loading_ = true;
    // A poll still on its way is stopped: its answer is about the old code.
    qr_loader_.start(
        [base = passport_base_, cookies = passport_cookies_,
         action = WebAction::within(site_.action_time_limit())](const LoadRun& run) {
            // The time limit was copied when the click came; the worker adds the loader's stop to
            // it.
            const WebAction stoppable = action.with_stop(run.stop());
            // The worker edits its own copy of the cookies and hands it back, so passport_cookies_
            // is only written on the window thread.
            std::string passport_cookies = cookies;
            const QrCode code = generate_qr_code(base, passport_cookies, stoppable);
            // The sign-in address is drawn here: it never goes to an outside service.
            std::string picture = code.url.empty() ? std::string() : qr_picture(code.url);
            // An empty picture covers both a code without an address and a drawing that failed;
            // the action's own error is kept, else Refused.
            if (picture.empty())
                return PassportAnswer<DrawnCode>{
                    std::move(passport_cookies),
                    load_error_of(stoppable).value_or(LoadError::Refused)};
            return PassportAnswer<DrawnCode>{std::move(passport_cookies),
                                             DrawnCode{code, std::move(picture)}};
        },
        [this](PassportAnswer<DrawnCode> answer) {
            qr_loading_ = false;
            show_new_code(std::move(answer));
        });
}

void PersonalPage::show_new_code(PassportAnswer<DrawnCode> answer)
{
    // The cookies are kept even on failure, so the next request sends whatever the passport set
    // during this one.
    passport_cookies_ = std::move(answer.cookies);
    if (!answer.found.ok()) {
        // Only a passport out of reach is worth a tip; the hint offers another try either way.
        if (answer.found.error() == LoadError::Unreachable)
            tips_.show_failure(site_unreached_text);
        reset_qr();
        return;
    }
    const DrawnCode& drawn = answer.found.records();
    // The key names this code in every later poll until a new code replaces it.
    qr_key_ = drawn.code.key;
    qr_picture_.set_picture(drawn.picture);
    // The timer starts only once a code is on screen; each tick calls poll_qr_sign_in.
    kit_.start_timer(main_window, poll_timer, poll_period_ms, [this] { poll_qr_sign_in(); });
}

void PersonalPage::poll_qr_sign_in()
{
    // One poll at a time: a tick while the last request is on its way waits for its answer.
    if (qr_loading_)
        return;
    // Cleared by the answer's callback, which runs on the window thread.
    qr_loading_ = true;
    qr_loader_.start(
        [base = passport_base_, key = qr_key_, cookies = passport_cookies_,
         action = WebAction::within(site_.action_time_limit())](const LoadRun& run) {
            const WebAction stoppable = action.with_stop(run.stop());
            std::string passport_cookies = cookies;
            // poll_qr_code updates passport_cookies, which travels back whether or not the poll
            // could be read.
            QrPollAnswer answer = poll_qr_code(base, key, passport_cookies, stoppable);
            // An unreadable answer becomes an error: the action's own error if it had one, else
            // NotJson.
            if (answer.kind == QrPollAnswer::Kind::Unreadable)
                return PassportAnswer<QrPollAnswer>{
                    std::move(passport_cookies),
                    load_error_of(stoppable).value_or(LoadError::NotJson)};
            return PassportAnswer<QrPollAnswer>{std::move(passport_cookies), std::move(answer)};
        },
        [this](PassportAnswer<QrPollAnswer> polled) {
            qr_loading_ = false;
            passport_cookies_ = std::move(polled.cookies);
            // Without an answer the code cannot be followed: the page says why and offers a new
            // one.
            if (!polled.found.ok() && polled.found.error() == LoadError::Unreachable) {
                tips_.show_failure(site_unreached_text);
                reset_qr();
                return;
            }
            // Errors other than an unreachable passport reach show_poll_answer as a
            // default-constructed answer, without a tip.
            show_poll_answer(polled.found.ok() ? polled.found.records() : QrPollAnswer{});
        });
}

void PersonalPage::show_poll_answer(const QrPollAnswer& answer)
{
    // Refused shows the site's own message in the box title and needs a new code.
    if (answer.kind == QrPollAnswer::Kind::Refused) {
        qr_box_.set_text(answer.message);
        reset_qr();
    } else if (answer.kind == QrPollAnswer::Kind::Unreadable) {
        // Unreadable and unknown states also need a new code; only the unknown state says so in
        // the title.
        reset_qr();
    } else if (answer.kind == QrPollAnswer::Kind::UnknownState) {
        qr_box_.set_text("未知错误");
        reset_qr();
    } else if (answer.state == qr_state_not_scanned) {
        qr_box_.set_text("等待扫描二维码");
    } else if (answer.state == qr_state_scanned) {
        qr_box_.set_text("请点击确认登录");
    } else if (answer.state == qr_state_expired) {
        // An expired code keeps the timer running; the title asks for a click on the picture,
        // which fetches a new code.
        qr_box_.set_text("二维码已过期，点击图片刷新");
    } else if (answer.state == qr_state_confirmed) {
        // The key is spent: polling it again would only sign in again every two seconds.
        kit_.kill_timer(main_window, poll_timer);
        qr_box_.set_text("正在获取用户数据");
        // The passport cookies gathered while polling are what sign the account in.
        sign_in_with_cookies(passport_cookies_, false, [this](bool signed_in) {
            qr_box_.set_text(signed_in ? "登陆成功" : "扫码登录");
            // The spent code's picture would only invite a scan that can no longer sign in.
            if (!signed_in)
                reset_qr();
        });
    }
    // When the video-site page or its first tab is not shown while the QR method is chosen, the
    // code is dropped so no poll goes on unseen.
    const bool on_this_page = site_page_shown_ && site_tabs_.current_page() == 0;
    if (!on_this_page && methods_.current_page() == 0)
        reset_qr();
}

void PersonalPage::reset_qr()
{
    // An empty picture clears the code; the refresh hint takes its place, and a click on the
    // picture starts a new code.
    qr_picture_.set_picture("");
    qr_hint_.set_visible(true);
    kit_.kill_timer(main_window, poll_timer);
}

void PersonalPage::sign_in_with_cookies(const std::string& cookies, bool automatic,
                                        std::function<void(bool signed_in)> then)
{
    // Both the empty-cookie case and the loader's answer go through here, so the tips and `then`
    // run the same way on either path.
    const auto finish = [this, automatic, then = std::move(then)](const Loaded<SignIn>& found) {
        const bool signed_in = show_sign_in(found, automatic);
        if (then)
            then(signed_in);
    };
    // Without cookies there is nobody to ask about.
    if (cookies.empty()) {
        // A Loaded built from an error, so show_sign_in shows the failure tip and `then` hears
        // false.
        finish(LoadError::Refused);
        return;
    }
    // The sign-in brings the log of its own account.
    log_loader_.stop();
    // The stopped log request no longer counts in loading().
    log_loading_ = false;
    signing_in_ = true;
    account_loader_.start(
        [site = site_.for_worker(), cookies,
         kind = log_kind_.current_index() + 1](const LoadRun& run) {
            // The worker's copy of the client stops when the loader does; the log kind was read
            // from the combo box when the sign-in started.
            const VideoSiteClient stoppable = site.with_stop(run.stop());
            std::optional<SiteAccount> account = stoppable.read_account(cookies);
            if (!account)
                return Loaded<SignIn>(stoppable.load_error().value_or(LoadError::Refused));
            SignIn found;
            found.account = std::move(*account);
            found.log_kind = kind;
            // A missing or failed avatar leaves an empty picture rather than failing the sign-in.
            found.avatar = fetch_picture(found.account.face, stoppable.action());
            // The log is read with the cookies the account came back with; an empty answer only
            // leaves the list with its headers.
            found.log = stoppable.get_member_log(kind, found.account.cookies);
            return Loaded<SignIn>(std::move(found));
        },
        [this, finish](const Loaded<SignIn>& found) {
            signing_in_ = false;
            finish(found);
        });
}

bool PersonalPage::show_sign_in(const Loaded<SignIn>& loaded, bool automatic)
{
    if (!loaded.ok()) {
        // The default text names which kind of sign-in failed.
        tips_.show_failure(
            risk_control_text_or(loaded.error(), automatic ? "自动登录失败" : "扫码登录失败"));
        return false;
    }
    const SignIn& found = loaded.records();
    // The shared account is replaced only on success, so a failed sign-in leaves the previous
    // account and its cookies in place.
    account_ = found.account;
    const SiteAccount& account = account_;
    avatar_.set_picture(found.avatar);
    nickname_.set_text(account.uname);
    show_level(account);
    coins_.set_text(account.money);
    phone_verified_.set_checked(account.mobile_verified);
    email_verified_.set_checked(account.email_verified);
    show_moral(account.moral);
    // Page 1 is the profile; restore_saved_sign_in reads page 0 as not yet signed in.
    pages_.set_current_page(1);
    show_membership(account);
    show_member_log(found.log_kind, found.log);
    tips_.show_success(automatic ? "自动登录成功" : "扫码登录成功");
    return true;
}

std::string PersonalPage::progress_skin(int index) const
{
    // The skin file is read and unpacked on each call; a missing file is treated as empty.
    const auto skins =
        split_skins(unpack(read_file(files_.kernel_skin_dir + "ProgressbarEx.ex").value_or("")));
    // An index outside the list gives an empty skin.
    return index >= 0 && static_cast<std::size_t>(index) < skins.size()
               ? skins[static_cast<std::size_t>(index)]
               : std::string();
}

void PersonalPage::show_level(const SiteAccount& account)
{
    const SiteAccount::Level& level = account.level;
    level_.set_text("等级 " + level.current_level);
    experience_.set_text(level.current_exp + "/" + level.next_exp);
    // The level number picks the skin: level 5 takes skin 5, and a level that is not a number
    // takes skin 0.
    experience_bar_.set_skin(
        progress_skin(static_cast<int>(number_in(level.current_level).value_or(0))));
    // The top level has no next experience, so percentage gives a full bar; clamping keeps any
    // overshoot at 100.
    experience_bar_.set_position(std::clamp(percentage(level.current_exp, level.next_exp), 0, 100));
}

void PersonalPage::show_moral(const std::string& moral)
{
    moral_.set_text("节操 " + moral);
    moral_of_most_.set_text(moral + "/" + std::to_string(full_moral));
    // Moral 35 of 70 gives 50 and skin 4; 70 gives 100 and skin 9.
    const int position = percentage(moral, std::to_string(full_moral));
    moral_bar_.set_position(std::clamp(position, 0, 100));
    moral_bar_.set_skin(progress_skin(moral_skin(position)));
}

void PersonalPage::show_membership(const SiteAccount& account)
{
    if (account.vip.status) {
        // Days left until the membership's due date, rounded; a date that cannot be read shows as
        // 0 days.
        profile_.set_text("大会员 " + std::to_string(days_until(account.vip.due_date)) + " 天");
        // A missing icon gives an empty picture.
        profile_.set_picture(read_file(files_.icon_dir + "User_VIP.png").value_or(""));
    } else {
        profile_.set_text("普通会员");
    }
}

void PersonalPage::load_member_log(int kind, const std::string& cookies)
{
    log_loading_ = true;
    log_loader_.start(
        [site = site_.for_worker(), kind, cookies](const LoadRun& run) -> Loaded<std::string> {
            const VideoSiteClient stoppable = site.with_stop(run.stop());
            // An empty body counts as a failure; the error itself is not shown, only an empty
            // list.
            std::string body = stoppable.get_member_log(kind, cookies);
            if (body.empty())
                return stoppable.load_error().value_or(LoadError::Refused);
            return body;
        },
        [this, kind](const Loaded<std::string>& log) {
            log_loading_ = false;
            // A log that could not be read shows its headers and no entries.
            show_member_log(kind, log.ok() ? log.records() : std::string());
        });
}

void PersonalPage::show_member_log(int kind, const std::string& body)
{
    // Old rows go first, so a log that fails to parse leaves only the headers.
    log_list_.clear_rows();
    const bool sign_ins = kind == 4;
    if (sign_ins) {
        log_list_.set_column(0, "IP", 90);
        log_list_.set_column(1, "时间", 130);
        log_list_.set_column(2, "状态", 50);
        log_list_.set_column(3, "地址", 160);
    } else {
        // Coin, moral and experience entries: the change, its reason and its time.
        log_list_.set_column(0, "变化", 100);
        log_list_.set_column(1, "原因", 180);
        log_list_.set_column(2, "时间", 140);
        // The fourth column is hidden with zero width, because these logs have three fields.
        log_list_.set_column(3, "", 0);
    }
    JsonDoc log;
    if (!log.parse(body))
        return;
    // A count under 0 gives no rows, and one above max_log_rows is cut to it: 25000 gives 10000.
    const int count = std::clamp(log.get_int("data.count"), 0, max_log_rows);
    std::vector<ListRow> rows;
    for (int i = 0; i < count; ++i) {
        const std::string entry = "data.list[" + std::to_string(i) + "].";
        ListRow row;
        row.height = log_row_height;
        // The field order matches the columns set above.
        const auto fields = sign_ins ? std::vector<const char*>{"ip", "time_at", "status", "geo"}
                                     : std::vector<const char*>{"delta", "reason", "time"};
        for (const char* field : fields)
            row.cells.push_back(log.get_text(entry + field));
        rows.push_back(std::move(row));
    }
    log_list_.add_rows(std::move(rows));
}

void PersonalPage::restore_saved_sign_in()
{
    // Page 1 of pages_ means someone is already signed in, and a site tab other than 0 means
    // another page of the site is showing; either way the saved file is not read.
    if (pages_.current_page() != 0 || site_tabs_.current_page() != 0)
        return;
    // Covers reading the file; sign_in_with_cookies sets it again for the account read.
    signing_in_ = true;
    // The file is read on a worker: whatever it holds, the window does not wait for it.
    account_loader_.start(
        [path = files_.saved_sign_in](const LoadRun&) { return load_sign_in(path); },
        [this](const std::optional<std::string>& cookies) {
            signing_in_ = false;
            // No saved sign-in: nothing is shown, not even a tip.
            if (!cookies)
                return;
            // A refused or corrupt file holds no cookies: the sign-in fails.
            sign_in_with_cookies(*cookies, true, [this](bool signed_in) {
                // A failed automatic sign-in returns to the sign-in page.
                pages_.set_current_page(signed_in ? 1 : 0);
            });
        });
}

void PersonalPage::save_sign_in_file()
{
    // Saves the cookies of the account signed in now; the outcome picks the success or failure
    // tip.
    tips_.show_outcome(save_sign_in(files_.saved_sign_in, account_.cookies), "CooKies 保存成功",
                       "CooKies 保存失败");
}

void PersonalPage::clear_sign_in_file()
{
    // Nothing is cleared unless the user confirms.
    if (!kit_.ask_yes_no("风险操作提示：", "此操作确认之后您将无法获得自动登录的功能，"
                                           "请问是否确定清除Cookies信息？"))
        return;
    // The running program stays signed in.
    tips_.show_outcome(clear_sign_in(files_.saved_sign_in), "CooKies 清除成功", "CooKies 清除失败");
}
