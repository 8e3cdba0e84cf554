#include "videosite/comment_page.h"

#include "data/file_paths.h"
#include "data/text_helpers.h"
#include "kit/window_kit.h"
#include "platform/show_in_folder.h"
#include "services/app_paths.h"
#include "services/tips.h"
#include "videosite/bv_number.h"
#include "videosite/video_parse_page.h"
#include "videosite/video_site_client.h"

#include <filesystem>

namespace {

constexpr const char* address_box = "编辑框_弹幕解析_地址";
constexpr const char* parse_button = "按钮_弹幕解析_解析";
constexpr const char* title_label = "标签_弹幕解析_标题";
constexpr const char* count_frame = "分组框_弹幕数量";
constexpr const char* comment_list = "列表框_弹幕解析";
constexpr const char* save_button = "按钮_弹幕解析_保存";
constexpr const char* open_button = "按钮_弹幕解析_打开目录";

constexpr const char* saved_file_name = "弹幕.xml";

} // namespace

CommentPage::CommentPage(UiKit& kit, const AppPaths& paths, Tips& tips, const VideoSiteClient& site,
                         Workers& workers)
    : paths_(paths), tips_(tips), site_(site), address_box_(kit.edit_box(address_box)),
      parse_button_(kit.button(parse_button)), title_(kit.label(title_label)),
      count_frame_(kit.group_box(count_frame)), comments_(kit.column_list(comment_list)),
      loader_(workers, kit, WorkService::VideoSite)
{
    comments_.insert_column("视频时间", 60);
    comments_.insert_column("弹幕内容", 560);
    comments_.insert_column("发送时间", 130);
    parse_button_.on_click([this] { parse(); });
    address_box_.on_key_up([this](int key) {
        if (key == kit_key_enter && parse_button_.enabled())
            parse();
    });
    watch_video_input_hint(address_box_);
    count_frame_.on_hover([this](int state) {
        if (state == 1)
            count_frame_.show_tip_box(
                TipBox{"弹幕最多可获取1000条", 135, 24, 3000, 0xFFD3D3D3, 0xFF000000});
    });
    kit.button(save_button).on_click([this] { save(); });
    kit.button(open_button).on_click([this] { open_folder(); });
}

void CommentPage::parse_comments(const std::string& id)
{
    if (parsing_)
        return;
    type_into(address_box_, id);
    parse();
}

void CommentPage::parse()
{
    if (parsing_)
        return;
    parsing_ = true;
    parse_button_.set_enabled(false);
    loader_.start(
        [typed = video_id_in(address_box_.text()),
         site = site_.for_worker()](const LoadRun& run) -> Loaded<Lookup> {
            Lookup lookup;
            std::string id = typed;
            const VideoSiteClient stoppable = site.with_stop(run.stop());
            std::string file = stoppable.get_comments_xml(id, lookup.title);
            if (file.empty())
                return stoppable.load_error().value_or(LoadError::Refused);
            lookup.comments = list_comments(std::move(file));
            return lookup;
        },
        [this](Loaded<Lookup> loaded) {
            if (loaded.ok()) {
                title_.set_text(loaded.records().title);
                show_list(std::move(loaded.records().comments), std::nullopt);
            } else {
                title_.set_text("");
                show_list({}, loaded.error());
            }
            parse_button_.set_enabled(true);
            parsing_ = false;
        });
}

void CommentPage::show_comments(std::string comment_file)
{
    show_list(list_comments(std::move(comment_file)), std::nullopt);
}

void CommentPage::show_list(CommentList list, std::optional<LoadError> error)
{
    comment_file_ = std::move(list.file);
    comment_count_ = list.count();
    comments_.lock_update();
    comments_.clear_rows();
    count_frame_.set_text("弹幕数量：" + std::to_string(comment_count_));
    comments_.add_rows(std::move(list.rows));
    comments_.unlock_update();

    if (comment_count_ > 0)
        tips_.show_success("弹幕解析完成");
    else
        tips_.show_failure(error ? site_failure_text(*error, "未获取到弹幕") : "未获取到弹幕");
}

std::string CommentPage::save_folder() const
{
    return paths_.barrage_dir + single_segment_name(full_width_file_name(title_.text()));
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
