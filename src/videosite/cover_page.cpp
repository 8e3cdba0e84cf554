#include "videosite/cover_page.h"

#include "data/file_paths.h"
#include "data/json_doc.h"
#include "data/text_helpers.h"
#include "kit/window_kit.h"
#include "platform/shell.h"
#include "services/tips.h"
#include "videosite/picture_fetch.h"
#include "videosite/video_parse_page.h"
#include "videosite/video_site_client.h"

#include <filesystem>

namespace {

constexpr const char* address_input = "编辑框_封面解析_地址";
constexpr const char* parse_button = "按钮_封面解析_解析";
constexpr const char* cover_picture = "图片_封面解析_封面";
constexpr const char* description_box = "编辑框_封面解析_视频描述";
constexpr const char* upload_time_label = "标签_封面解析_上传时间";
constexpr const char* title_label = "标签_封面解析_视频标题";
constexpr const char* avatar_picture = "图片框_封面解析_作者头像";
constexpr const char* author_label = "标签_封面解析_作者昵称";
// Its tag holds the cover's file name.
constexpr const char* save_button = "按钮_封面解析_保存";
constexpr const char* open_folder_button = "按钮_封面解析_打开目录";

// A title or file name from the site as one path segment of its own: separators become their
// full-width forms, and what could still leave the folder ("", ".", "..", NUL) is replaced.
std::string segment_name(const std::string& text)
{
    return sanitized_name(full_width_file_name(text));
}

} // namespace

CoverPage::CoverPage(UiKit& kit, Tips& tips, const VideoSiteClient& site, std::string cover_dir)
    : kit_(kit), tips_(tips), site_(site), cover_dir_(std::move(cover_dir))
{
    kit_.on_click(parse_button, [this] { parse(); });
    kit_.on_key_up(address_input, [this](int key) {
        if (key == kit_key_enter && kit_.enabled(parse_button))
            parse();
    });
    watch_video_input_hint(kit_, address_input);
    kit_.on_click(save_button, [this] { save(); });
    kit_.on_click(open_folder_button, [this] { open_folder(); });
}

void CoverPage::parse_cover(const std::string& input)
{
    type_into(kit_, address_input, input);
    parse();
}

void CoverPage::parse()
{
    kit_.set_enabled(parse_button, false);
    // The text goes to the site as typed: a video page address or a video number.
    JsonDoc view;
    const bool found =
        view.parse(site_.get_view_by_link(kit_.text(address_input))) && view.get_int("code") == 0;
    // Without a cover picture the lookup failed too. A failed lookup clears the page: the last
    // video must not look like the answer, and with no cover shown nothing can be saved.
    const std::string cover = found ? fetch_picture(view.get_text("data.pic")) : std::string();
    const bool shown = !cover.empty();
    if (shown)
        show_video(view, cover);
    else
        clear_video();
    tips_.show_outcome(shown, "封面解析完成", "封面解析失败");
    kit_.set_enabled(parse_button, true);
}

void CoverPage::show_video(const JsonDoc& view, const std::string& cover)
{
    kit_.set_picture(cover_picture, cover);
    kit_.set_tag(save_button, file_name_of(view.get_text("data.pic"), true));
    kit_.set_text(description_box, view.get_text("data.desc"));
    kit_.set_text(upload_time_label, unix_time_text(view.get_text("data.ctime")));
    kit_.set_text(title_label, view.get_text("data.title"));
    kit_.set_picture(avatar_picture, fetch_picture(view.get_text("data.owner.face")));
    kit_.set_text(author_label, view.get_text("data.owner.name"));
}

void CoverPage::clear_video()
{
    kit_.set_picture(cover_picture, "");
    kit_.set_tag(save_button, "");
    for (const char* text : {description_box, upload_time_label, title_label, author_label})
        kit_.set_text(text, "");
    kit_.set_picture(avatar_picture, "");
}

std::string CoverPage::title_folder() const
{
    return cover_dir_ + segment_name(kit_.text(title_label)) + "/";
}

std::string CoverPage::cover_file() const
{
    return title_folder() + segment_name(kit_.tag(save_button));
}

void CoverPage::save()
{
    const std::string cover = kit_.picture(cover_picture);
    if (cover.empty()) {
        tips_.show_failure("没有可保存的封面");
        return;
    }
    const bool saved = ensure_directory(title_folder()) && write_file(cover_file(), cover);
    tips_.show_outcome(saved, "封面保存完成", "封面保存失败");
}

std::string CoverPage::folder_to_open() const
{
    std::error_code error;
    const std::string folder = title_folder();
    return std::filesystem::is_directory(folder, error) ? folder : cover_dir_;
}

void CoverPage::open_folder()
{
    shell_open(folder_to_open(), tips_.tip_on_failure(folder_open_failed_text));
}
