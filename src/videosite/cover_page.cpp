/*
 * Runs the cover page. parse sends the typed text to look_up on a worker, which fetches the
 * video's view answer, its cover and the author's avatar. The result returns through the loader to
 * show_lookup, which keeps it in shown_ and shows it. save and open_folder derive their paths from
 * shown_, and parsing_ blocks a second lookup until the first has been shown.
 */
#include "videosite/cover_page.h"

#include "data/file_paths.h"
#include "data/json_doc.h"
#include "data/text_helpers.h"
#include "videosite/picture_fetch.h"
#include "videosite/video_site_client.h"

#include <filesystem>

namespace {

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
    // Both failures report the client's recorded load error, or Refused when it has none.
    const auto failed = [&stoppable] {
        return stoppable.load_error().value_or(LoadError::Refused);
    };
    JsonDoc view;
    if (!stoppable.read_answer(stoppable.get_view_by_link(text), view))
        return failed();
    // The cover is required, while the avatar fetched below may come back empty without failing
    // the lookup.
    std::string cover = fetch_picture(view.get_text("data.pic"), stoppable.action());
    if (cover.empty())
        return failed();
    return Lookup{{std::move(cover), view.get_text("data.desc"),
                   unix_time_text(view.get_text("data.ctime")), view.get_text("data.title"),
                   fetch_picture(view.get_text("data.owner.face"), stoppable.action()),
                   view.get_text("data.owner.name")},
                  file_name_of(view.get_text("data.pic"), true)};
}

CoverPage::CoverPage(CoverView& view, UiKit& kit, const VideoSiteClient& site, Workers& workers,
                     std::string cover_dir)
    : view_(view), site_(site), cover_dir_(std::move(cover_dir)),
      loader_(workers, kit, WorkService::VideoSite)
{
    show_video_input_hint(view_);
    view_.on_parse([this](const std::string& input) { parse(input); });
    view_.on_save([this] { save(); });
    view_.on_open_folder([this] { open_folder(); });
}

void CoverPage::parse_cover(const std::string& input)
{
    if (parsing_)
        return;
    view_.show_input(input, false);
    parse(input);
}

void CoverPage::parse(const std::string& input)
{
    if (parsing_)
        return;
    parsing_ = true;
    view_.enable_parse(false);
    // The worker lambda copies the input and a worker-side client; the page itself is used only in
    // the second lambda, which the kit runs on the window thread.
    loader_.start([input, site = site_.for_worker()](
                      const LoadRun& run) { return look_up(site, input, run); },
                  [this](Loaded<Lookup> lookup) {
                      show_lookup(std::move(lookup));
                      view_.enable_parse(true);
                      parsing_ = false;
                  });
}

void CoverPage::show_lookup(Loaded<Lookup> loaded)
{
    // A failed lookup keeps nothing of the last one.
    shown_ = loaded.ok() ? std::move(loaded.records()) : Lookup{};
    view_.show_video(shown_.video);
    if (loaded.ok())
        view_.show_tip(true, "封面解析完成");
    else
        view_.show_tip(false, site_failure_text(loaded.error(), "封面解析失败"));
}

std::string CoverPage::title_folder() const
{
    // The title with what a file name cannot hold in its full-width form, as one path segment.
    return cover_dir_ + segment_name(shown_.video.title) + "/";
}

std::string CoverPage::cover_file() const
{
    return title_folder() + segment_name(shown_.cover_name);
}

void CoverPage::save()
{
    // Without cover bytes, whether from no lookup or a failed one, nothing is written.
    if (shown_.video.cover.empty()) {
        view_.show_tip(false, "没有可保存的封面");
        return;
    }
    // The cover is written only when its title folder exists or was just created.
    const bool saved =
        ensure_directory(title_folder()) && write_file(cover_file(), shown_.video.cover);
    view_.show_tip(saved, saved ? "封面保存完成" : "封面保存失败");
}

void CoverPage::open_folder()
{
    // The file manager shows the saved cover, else the title's folder, else the cover folder.
    const std::string folder = title_folder();
    const std::string file = cover_file();
    std::error_code error;
    // Without a cover name there is no cover file to point at, so the folders are tried; the
    // error_code overloads never throw.
    if (!shown_.cover_name.empty() && std::filesystem::is_regular_file(file, error))
        view_.show_in_folder(file);
    else if (std::filesystem::is_directory(folder, error))
        view_.show_in_folder(folder);
    else
        view_.show_in_folder(cover_dir_);
}
