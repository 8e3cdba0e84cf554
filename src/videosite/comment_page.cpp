/*
 * Runs the bullet-comment page. parse hands a worker the id found in the input, and the worker
 * fetches the comment file and lists it. The result comes back through the loader to show_list on
 * the window thread, which keeps the file and its count. parsing_ blocks a second parse until the
 * result is shown, and save and open_folder work from the kept title and file.
 */
#include "videosite/comment_page.h"

#include "data/file_paths.h"
#include "data/text_helpers.h"
#include "videosite/bv_number.h"
#include "videosite/video_site_client.h"

#include <filesystem>

namespace {

constexpr const char* saved_file_name = "弹幕.xml";

} // namespace

CommentPage::CommentPage(CommentView& view, UiKit& kit, std::string barrage_dir,
                         const VideoSiteClient& site, Workers& workers)
    : view_(view), barrage_dir_(std::move(barrage_dir)), site_(site),
      loader_(workers, kit, WorkService::VideoSite)
{
    show_video_input_hint(view_);
    view_.on_parse([this](const std::string& input) { parse(input); });
    view_.on_count_hover([this] { view_.show_count_note("弹幕最多可获取1000条"); });
    view_.on_save([this] { save(); });
    view_.on_open_folder([this] { open_folder(); });
}

void CommentPage::parse_comments(const std::string& id)
{
    if (parsing_)
        return;
    view_.show_input(id, false);
    parse(id);
}

void CommentPage::parse(const std::string& input)
{
    if (parsing_)
        return;
    parsing_ = true;
    view_.enable_parse(false);
    // The worker gets only value captures: the id found in the input and a client made for worker
    // use, so no member of the page is touched by the job.
    loader_.start(
        [typed = video_id_in(input),
         site = site_.for_worker()](const LoadRun& run) -> Loaded<Lookup> {
            Lookup lookup;
            std::string id = typed;
            const VideoSiteClient stoppable = site.with_stop(run.stop());
            std::string file = stoppable.get_comments_xml(id, lookup.title);
            // An empty file means failure: the client's recorded load error when there is one,
            // else Refused.
            if (file.empty())
                return stoppable.load_error().value_or(LoadError::Refused);
            // Reading the file into records also happens on the worker, so a large file does not
            // hold the window.
            lookup.comments = list_comments(std::move(file));
            return lookup;
        },
        [this](Loaded<Lookup> loaded) {
            if (loaded.ok()) {
                title_ = std::move(loaded.records().title);
                view_.show_title(title_);
                show_list(std::move(loaded.records().comments), std::nullopt);
            } else {
                title_.clear();
                view_.show_title(title_);
                show_list({}, loaded.error());
            }
            view_.enable_parse(true);
            parsing_ = false;
        });
}

void CommentPage::show_comments(std::string comment_file)
{
    show_list(list_comments(std::move(comment_file)), std::nullopt);
}

void CommentPage::show_list(CommentList list, std::optional<LoadError> error)
{
    // A failed lookup passes an empty list, so the kept file and count become empty and save
    // refuses to write.
    comment_file_ = std::move(list.file);
    comment_count_ = list.count();
    view_.show_count("弹幕数量：" + std::to_string(comment_count_));
    view_.show_comments(std::move(list.comments));

    if (comment_count_ > 0)
        view_.show_tip(true, "弹幕解析完成");
    else
        view_.show_tip(false, error ? site_failure_text(*error, "未获取到弹幕") : "未获取到弹幕");
}

std::string CommentPage::save_folder() const
{
    // Separators in the title take their full-width form before the name is made a single safe
    // segment.
    return barrage_dir_ + single_segment_name(full_width_file_name(title_));
}

void CommentPage::save()
{
    // Without a listed comment there is nothing worth writing (a failed lookup, an error page).
    if (comment_count_ == 0) {
        view_.show_tip(false, "没有可保存的弹幕");
        return;
    }
    const std::string folder = save_folder();
    const bool saved =
        ensure_directory(folder) && write_file(folder + "/" + saved_file_name, comment_file_);
    view_.show_tip(saved, saved ? "弹幕保存成功" : "弹幕保存失败");
}

void CommentPage::open_folder()
{
    // The file manager shows the saved file, else the title's folder, else the comment folder.
    const std::string folder = save_folder();
    const std::string file = folder + "/" + saved_file_name;
    std::error_code error;
    // The error_code overloads report failure instead of throwing; a failed check falls through to
    // the next choice.
    if (std::filesystem::is_regular_file(file, error))
        view_.show_in_folder(file);
    else if (std::filesystem::is_directory(folder, error))
        view_.show_in_folder(folder);
    else
        view_.show_in_folder(barrage_dir_);
}
