#include "videosite/video_download_commands.h"

#include "data/file_paths.h"
#include "data/text_helpers.h"
#include "download/download_outcome.h"
#include "kit/window_kit.h"
#include "videosite/part_extras.h"
#include "videosite/part_stream_requests.h"
#include "videosite/video_parse_page.h"
#include "videosite/video_site_client.h"

#include <memory>

namespace {

// A command's parts as the page showed them when it ran, and what became of each so far.
struct DownloadBatch
{
    std::string folder;
    std::string cover;
    // The video and qualities every part is asked with; each part fills in its cid.
    VideoPartSource source;
    // The parts asked of the site, in the order of the request's cids.
    std::vector<std::string> titles;
    std::vector<std::string> cids;
    std::vector<DownloadOutcome> outcomes;
};

// Hands the parts in `rows` of the parsed video to the list: those with a row for the same title
// and folder are refused at once, without a request; the others' streams are asked of the site on
// its work queue and each part is added when its answer arrives. One tip tells what became of
// them all, once every answer is in.
void download_parts(const VideoDownloadContext& context, const std::vector<int>& rows)
{
    const VideoParsePage& page = context.page;
    // Without a parsed video there is nothing to download, as when no part is chosen.
    if (page.current_video_id().empty() || page.current_first_cid().empty()) {
        show_outcome_tip(context.tips, outcome_tip(DownloadOutcome::NoVideo));
        return;
    }
    auto batch = std::make_shared<DownloadBatch>();
    batch->folder = context.video_dir + title_folder_name(page.video_title()) + "/";
    batch->cover = page.cover_picture();
    batch->source = {page.current_video_id(), "", std::to_string(page.selected_video_quality()),
                     std::to_string(page.audio_quality_id()),
                     std::to_string(page.selected_codec())};
    PartStreamBatch streams{batch->source.video_id,
                            batch->source.video_quality,
                            batch->source.audio_quality,
                            batch->source.codec,
                            {}};
    for (const int row : rows) {
        std::string title = safe_file_name(page.row_title(row));
        if (context.downloads.listed(title, batch->folder)) {
            batch->outcomes.push_back(DownloadOutcome::TaskExists);
            continue;
        }
        batch->titles.push_back(std::move(title));
        batch->cids.push_back(page.row_cid(row));
    }
    streams.cids = batch->cids;
    if (streams.cids.empty()) {
        show_outcome_tip(context.tips, batch_tip(batch->outcomes));
        return;
    }
    // The subtitles, cover, tags and chapters are written before the part is listed, so its
    // merge finds them.
    const std::string bvid = batch->source.video_id;
    PartExtras extras{page.chosen_subtitles(), batch->cover,
                      video_tags(page.video_info(), context.site.web_base() + "/video/" + bvid)};
    streams.prepare_part = [extras = std::move(extras), bvid, folder = batch->folder,
                            titles = batch->titles,
                            cids = batch->cids](const VideoSiteClient& site, std::size_t part) {
        // The names the download list gives the part's file and its streams.
        write_part_extras(site, bvid, cids[part], extras,
                          folder + single_segment_name(titles[part]) + ".mp4",
                          folder + "temp/" + single_segment_name(cids[part]));
    };
    context.requests.ask(
        context.site.for_worker(), std::move(streams),
        [batch, downloads = context.downloads](std::size_t part, const StreamPair& answer) {
            const std::string& title = batch->titles[part];
            VideoPartSource source = batch->source;
            source.cid = batch->cids[part];
            // Another command may have listed the part while its streams were asked for.
            batch->outcomes.push_back(
                downloads.listed(title, batch->folder)
                    ? DownloadOutcome::TaskExists
                    : downloads.add({answer.video_url, answer.audio_url, answer.video_backup_urls,
                                     answer.audio_backup_urls, batch->folder, batch->cover, title,
                                     std::move(source)}));
        },
        [batch, &tips = context.tips] { show_outcome_tip(tips, batch_tip(batch->outcomes)); });
}

} // namespace

std::vector<MenuEntry> video_download_entries(VideoDownloadContext context)
{
    ColumnListView& parts = context.parts;
    const auto shared = std::make_shared<const VideoDownloadContext>(std::move(context));
    const auto this_part = [shared, &parts] {
        std::vector<int> rows;
        if (parts.current_row() >= 0)
            rows.push_back(parts.current_row());
        download_parts(*shared, rows);
    };
    const auto ticked_parts = [shared, &parts] {
        std::vector<int> rows;
        for (int row = 0; row < parts.row_count(); ++row) {
            if (parts.row_checked(row))
                rows.push_back(row);
        }
        download_parts(*shared, rows);
    };
    const auto all_parts = [shared, &parts] {
        std::vector<int> rows;
        for (int row = 0; row < parts.row_count(); ++row)
            rows.push_back(row);
        download_parts(*shared, rows);
    };
    return {{"下载此项", "Video/Menu/Down.png", this_part},
            {"下载选中", "Video/Menu/Current.png", ticked_parts},
            {"下载全部", "Video/Menu/DownAll.png", all_parts}};
}
