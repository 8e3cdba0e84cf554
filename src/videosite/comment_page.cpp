#include "videosite/comment_page.h"

#include "data/file_paths.h"
#include "data/regex_matcher.h"
#include "data/text_helpers.h"
#include "kit/window_kit.h"
#include "platform/show_in_folder.h"
#include "services/app_paths.h"
#include "services/tips.h"
#include "videosite/bv_number.h"
#include "videosite/video_parse_page.h"
#include "videosite/video_site_client.h"

#include <charconv>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {

constexpr const char* address_box = "编辑框_弹幕解析_地址";
constexpr const char* parse_button = "按钮_弹幕解析_解析";
constexpr const char* title_label = "标签_弹幕解析_标题";
constexpr const char* count_frame = "分组框_弹幕数量";
constexpr const char* comment_list = "列表框_弹幕解析";
constexpr const char* save_button = "按钮_弹幕解析_保存";
constexpr const char* open_button = "按钮_弹幕解析_打开目录";

constexpr const char* saved_file_name = "弹幕.xml";
constexpr Argb black = 0xFF000000;

// One comment of the site's file: its moment in the video (seconds), its colour (decimal
// 0xRRGGBB), its sending time (Unix seconds) and its text.
constexpr const char* comment_pattern = R"(<d p=.*?(\d*\.\d*).*?(\d{4,8}).*?(\d{10}).*?>(.*?)</d>)";
constexpr int comment_row_height = 32;

// Far beyond any file the site serves (a few thousand comments, well under a megabyte), and
// small enough that listing it holds the window for a moment only. Larger files are refused.
constexpr std::size_t max_comment_file_bytes = 16 * 1024 * 1024;
constexpr int max_listed_comments = 50000;

// The whole seconds of a moment such as "75.5": the digits before the point.
long long whole_seconds(const std::string& moment)
{
    long long seconds = 0;
    const auto point = moment.find('.');
    const std::string_view digits(moment.data(),
                                  point == std::string::npos ? moment.size() : point);
    std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    return seconds;
}

// The comment's colour, opaque; white comments are shown black so they can be read on the list.
Argb comment_color(const std::string& decimal)
{
    if (decimal == "16777215")
        return black;
    unsigned long value = 0;
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    return 0xFF000000u | static_cast<Argb>(value & 0xFFFFFFu);
}

} // namespace

CommentPage::CommentPage(UiKit& kit, const AppPaths& paths, Tips& tips, const VideoSiteClient& site)
    : kit_(kit), paths_(paths), tips_(tips), site_(site)
{
    kit_.insert_column(comment_list, "视频时间", 60);
    kit_.insert_column(comment_list, "弹幕内容", 560);
    kit_.insert_column(comment_list, "发送时间", 130);
    kit_.on_click(parse_button, [this] { parse(); });
    kit_.on_key_up(address_box, [this](int key) {
        if (key == kit_key_enter && kit_.enabled(parse_button))
            parse();
    });
    watch_video_input_hint(kit_, address_box);
    kit_.on_hover(count_frame, [this](int state) {
        if (state == 1)
            kit_.show_tip_box(
                count_frame, TipBox{"弹幕最多可获取1000条", 135, 24, 3000, 0xFFD3D3D3, 0xFF000000});
    });
    kit_.on_click(save_button, [this] { save(); });
    kit_.on_click(open_button, [this] { open_folder(); });
}

void CommentPage::parse_comments(const std::string& id)
{
    if (parsing_)
        return;
    type_into(kit_, address_box, id);
    parse();
}

void CommentPage::parse()
{
    if (parsing_)
        return;
    parsing_ = true;
    kit_.set_enabled(parse_button, false);
    std::string id = video_id_in(kit_.text(address_box));
    std::string title;
    std::string comment_file = site_.get_comments_xml(id, title);
    kit_.set_text(title_label, title);
    show_comments(std::move(comment_file));
    kit_.set_enabled(parse_button, true);
    parsing_ = false;
}

void CommentPage::show_comments(std::string comment_file)
{
    comment_file_ = std::move(comment_file);
    if (comment_file_.size() > max_comment_file_bytes)
        comment_file_.clear();
    RegexMatcher comments;
    // A file the pattern cannot run on (not UTF-8, runaway backtracking) lists nothing.
    comment_count_ = comments.execute(comment_pattern, comment_file_) ? comments.match_count() : 0;
    if (comment_count_ > max_listed_comments) {
        comment_file_.clear();
        comment_count_ = 0;
    }

    kit_.process_events();
    kit_.lock_update(comment_list);
    kit_.clear_rows(comment_list);
    kit_.set_text(count_frame, "弹幕数量：" + std::to_string(comment_count_));
    // The file's last comment first.
    std::vector<ListRow> rows;
    rows.reserve(static_cast<std::size_t>(comment_count_));
    for (int n = comment_count_; n >= 1; --n) {
        rows.push_back(
            {{duration_text(whole_seconds(comments.submatch_text(n, 1))),
              comments.submatch_text(n, 4), unix_time_text(comments.submatch_text(n, 3))},
             comment_row_height,
             {{1, comment_color(comments.submatch_text(n, 2))}},
             {}});
    }
    kit_.add_rows(comment_list, std::move(rows));
    kit_.unlock_update(comment_list);

    if (comment_count_ > 0)
        tips_.show_success("弹幕解析完成");
    else
        tips_.show_failure("未获取到弹幕");
}

std::string CommentPage::save_folder() const
{
    return paths_.barrage_dir + sanitized_name(full_width_file_name(kit_.text(title_label)));
}

void CommentPage::save()
{
    // Without a listed comment there is nothing worth writing (a failed lookup, an error page).
    if (comment_count_ == 0) {
        tips_.show_failure("没有可保存的弹幕");
        return;
    }
    const std::string folder = save_folder();
    const bool saved =
        ensure_directory(folder) && write_file(folder + "/" + saved_file_name, comment_file_);
    if (saved)
        tips_.show_success("弹幕保存成功");
    else
        tips_.show_failure("弹幕保存失败");
}

void CommentPage::open_folder()
{
    // The file manager shows the saved file, else the title's folder, else the comment folder.
    const std::string folder = save_folder();
    const std::string file = folder + "/" + saved_file_name;
    std::error_code error;
    auto tip = tips_.tip_on_failure(folder_open_failed_text);
    if (std::filesystem::is_regular_file(file, error))
        show_in_folder(file, std::move(tip));
    else if (std::filesystem::is_directory(folder, error))
        show_in_folder(folder, std::move(tip));
    else
        show_in_folder(paths_.barrage_dir, std::move(tip));
}
