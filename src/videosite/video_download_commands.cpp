#include "videosite/video_download_commands.h"

#include "data/file_paths.h"
#include "data/text_helpers.h"
#include "download/download_outcome.h"
#include "videosite/part_extras.h"
#include "videosite/part_stream_requests.h"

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

} // namespace

void download_parts(const VideoDownloadContext& context, const ChosenVideo& video,
                    const std::vector<VideoPart>& parts)
{
    // Without a parsed video there is nothing to download, as when no part is chosen.
    if (video.video_id.empty() || video.info.cid.empty()) {
        show_outcome_tip(context.tips, outcome_tip(DownloadOutcome::NoVideo));
        return;
    }
    auto batch = std::make_shared<DownloadBatch>();
    batch->folder = context.video_dir + title_folder_name(video.info.title) + "/";
    batch->cover = video.cover;
    batch->source = {video.video_id, "", std::to_string(video.quality), std::to_string(video.audio),
                     std::to_string(video.codec)};
    PartStreamBatch streams{batch->source.video_id,
                            batch->source.video_quality,
                            batch->source.audio_quality,
                            batch->source.codec,
                            {}};
    for (const VideoPart& part : parts) {
        std::string title = safe_file_name(part.title);
        if (context.downloads.listed(title, batch->folder)) {
            batch->outcomes.push_back(DownloadOutcome::TaskExists);
            continue;
        }
        batch->titles.push_back(std::move(title));
        batch->cids.push_back(part.cid);
    }
    streams.cids = batch->cids;
    if (streams.cids.empty()) {
        show_outcome_tip(context.tips, batch_tip(batch->outcomes));
        return;
    }
    // The subtitles, cover, tags and chapters are written before the part is listed, so its
    // merge finds them.
    const std::string bvid = batch->source.video_id;
    PartExtras extras{video.subtitles, batch->cover,
                      video_tags(video.info, context.site.web_base() + "/video/" + bvid)};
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
