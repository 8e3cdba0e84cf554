#include "videosite/cover_page.h"

#include "data/file_paths.h"
#include "data/json_doc.h"
#include "data/text_helpers.h"
#include "kit/window_kit.h"
#include "platform/show_in_folder.h"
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

// A file name from the site as one path segment of its own: separators become their full-width
// forms, and what could still leave the folder ("", ".", "..", NUL) is replaced.
std::string segment_name(const std::string& text)
{
    return single_segment_name(full_width_file_name(text));
}

} // namespace

Loaded<CoverPage::Lookup> CoverPage::look_up(const VideoSiteClient& site, const std::string& text,
                                             const LoadRun& run)
{
    const VideoSiteClient stoppable = site.with_stop(run.stop());
    const auto failed = [&stoppable] {
        return stoppable.load_error().value_or(LoadError::Refused);
    };
    JsonDoc view;
    if (!stoppable.read_answer(stoppable.get_view_by_link(text), view))
        return failed();
    std::string cover = fetch_picture(view.get_text("data.pic"), stoppable.action());
    if (cover.empty())
        return failed();
    return Lookup{std::move(cover),
                  file_name_of(view.get_text("data.pic"), true),
                  view.get_text("data.desc"),
                  unix_time_text(view.get_text("data.ctime")),
                  view.get_text("data.title"),
                  fetch_picture(view.get_text("data.owner.face"), stoppable.action()),
                  view.get_text("data.owner.name")};
}

CoverPage::CoverPage(UiKit& kit, Tips& tips, const VideoSiteClient& site, Workers& workers,
                     std::string cover_dir)
    : tips_(tips), site_(site), cover_dir_(std::move(cover_dir)),
      address_input_(kit.edit_box(address_input)), parse_button_(kit.button(parse_button)),
      cover_(kit.picture_box(cover_picture)), description_(kit.edit_box(description_box)),
      upload_time_(kit.label(upload_time_label)), title_(kit.label(title_label)),
      avatar_(kit.picture_box(avatar_picture)), author_(kit.label(author_label)),
      save_button_(kit.button(save_button)), loader_(workers, kit, WorkService::VideoSite)
{
    parse_button_.on_click([this] { parse(); });
    address_input_.on_key_up([this](int key) {
        if (key == kit_key_enter && parse_button_.enabled())
            parse();
    });
    watch_video_input_hint(address_input_);
    save_button_.on_click([this] { save(); });
    kit.button(open_folder_button).on_click([this] { open_folder(); });
}

void CoverPage::parse_cover(const std::string& input)
{
    if (parsing_)
        return;
    type_into(address_input_, input);
    parse();
}

void CoverPage::parse()
{
    if (parsing_)
        return;
    parsing_ = true;
    parse_button_.set_enabled(false);
    loader_.start([text = address_input_.text(), site = site_.for_worker()](
                      const LoadRun& run) { return look_up(site, text, run); },
                  [this](const Loaded<Lookup>& lookup) {
                      show_lookup(lookup);
                      parse_button_.set_enabled(true);
                      parsing_ = false;
                  });
}

void CoverPage::show_lookup(const Loaded<Lookup>& loaded)
{
    // A failed lookup keeps nothing of the last one.
    const Lookup nothing;
    const Lookup& lookup = loaded.ok() ? loaded.records() : nothing;
    cover_.set_picture(lookup.cover);
    save_button_.set_tag(lookup.cover_name);
    description_.set_text(lookup.description);
    upload_time_.set_text(lookup.upload_time);
    title_.set_text(lookup.title);
    avatar_.set_picture(lookup.avatar);
    author_.set_text(lookup.author);
    if (loaded.ok())
        tips_.show_success("封面解析完成");
    else
        tips_.show_failure(site_failure_text(loaded.error(), "封面解析失败"));
}

std::string CoverPage::title_folder() const
{
    // The title with what a file name cannot hold in its full-width form, as one path segment.
    return cover_dir_ + segment_name(title_.text()) + "/";
}

std::string CoverPage::cover_file() const
{
    return title_folder() + segment_name(save_button_.tag());
}

void CoverPage::save()
{
    const std::string cover = cover_.picture();
    if (cover.empty()) {
        tips_.show_failure("没有可保存的封面");
        return;
    }
    const bool saved = ensure_directory(title_folder()) && write_file(cover_file(), cover);
    tips_.show_outcome(saved, "封面保存完成", "封面保存失败");
}

void CoverPage::open_folder()
{
    // The file manager shows the saved cover, else the title's folder, else the cover folder.
    const std::string folder = title_folder();
    const std::string file = cover_file();
    std::error_code error;
    auto tip = tips_.tip_on_failure(folder_open_failed_text);
    if (!save_button_.tag().empty() && std::filesystem::is_regular_file(file, error))
        show_in_folder(file, std::move(tip));
    else if (std::filesystem::is_directory(folder, error))
        show_in_folder(folder, std::move(tip));
    else
        show_in_folder(cover_dir_, std::move(tip));
}
