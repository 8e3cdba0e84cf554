#include "videosite/video_download_commands.h"

#include "data/file_paths.h"
#include "data/text_helpers.h"
#include "download/download_outcome.h"
#include "kit/window_kit.h"
#include "videosite/video_parse_page.h"
#include "videosite/video_site_client.h"

#include <memory>

namespace {

// Asks the site for the streams of the page's part in `row` and adds a row for them; refused
// without a network request while a row for the same title and folder exists.
DownloadOutcome download_part(const VideoDownloadContext& context, int row)
{
    const VideoParsePage& page = context.page;
    if (page.current_video_id().empty() || page.current_first_cid().empty())
        return DownloadOutcome::NoVideo;
    const std::string title = safe_file_name(page.row_title(row));
    const std::string folder = context.video_dir + title_folder_name(page.video_title()) + "/";
    if (context.downloads.listed(title, folder))
        return DownloadOutcome::TaskExists;
    const VideoPartSource source{page.current_video_id(), page.row_cid(row),
                                 std::to_string(page.selected_video_quality()),
                                 std::to_string(page.audio_quality_id())};
    const StreamPair streams = context.site.get_streams(source.video_id, source.cid,
                                                        source.video_quality, source.audio_quality);
    return context.downloads.add(
        {streams.video_url, streams.audio_url, folder, page.cover_picture(), title, source});
}

} // namespace

std::vector<MenuEntry> video_download_entries(VideoDownloadContext context)
{
    ColumnListView& parts = context.parts;
    const auto shared = std::make_shared<const VideoDownloadContext>(std::move(context));
    // Each command shows one tip for everything it asked for.
    const auto tell = [shared](const std::vector<DownloadOutcome>& outcomes) {
        show_outcome_tip(shared->tips, batch_tip(outcomes));
    };
    const auto this_part = [shared, tell, &parts] {
        std::vector<DownloadOutcome> outcomes;
        const int row = parts.current_row();
        if (row >= 0)
            outcomes.push_back(download_part(*shared, row));
        tell(outcomes);
    };
    const auto ticked_parts = [shared, tell, &parts] {
        std::vector<DownloadOutcome> outcomes;
        for (int row = 0; row < parts.row_count(); ++row) {
            if (parts.row_checked(row))
                outcomes.push_back(download_part(*shared, row));
        }
        tell(outcomes);
    };
    const auto all_parts = [shared, tell, &parts] {
        std::vector<DownloadOutcome> outcomes;
        // The row count is read again each time: the events let through may change the list.
        for (int row = 0; row < parts.row_count(); ++row) {
            shared->kit.process_events();
            if (row < parts.row_count())
                outcomes.push_back(download_part(*shared, row));
        }
        tell(outcomes);
    };
    return {{"下载此项", "Video/Menu/Down.png", this_part},
            {"下载选中", "Video/Menu/Current.png", ticked_parts},
            {"下载全部", "Video/Menu/DownAll.png", all_parts}};
}
