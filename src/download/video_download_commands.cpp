/*
 * Registers three pop-up menu commands on the parts list. Each command builds a VideoDownload for
 * every row it picks through part_of_row, hands it to the download list and collects the outcomes.
 * It then shows a single combined tip made by batch_tip. The commands differ only in which rows
 * they pick: the current row, the ticked rows, or every row.
 */
#include "download/video_download_commands.h"

#include "app/application.h"
#include "app/main_window.h"
#include "data/file_paths.h"
#include "data/text_helpers.h"
#include "download/download_list.h"
#include "download/download_outcome.h"
#include "kit/window_kit.h"
#include "videosite/video_parse_page.h"

#include <vector>

namespace {

constexpr const char* parts_list = "列表框_视频解析";

// The video id, first cid, qualities and cover come from the page, while the cid and title come
// from the row. The folder is the video directory plus the video title's folder name, so every
// part of one video lands in the same folder.
VideoDownload part_of_row(const Application& app, const VideoParsePage& page, int row)
{
    VideoDownload part;
    part.bvid = page.current_video_id();
    part.first_cid = page.current_first_cid();
    part.cid = page.row_cid(row);
    part.title = safe_file_name(page.row_title(row));
    part.folder = app.paths().video_dir + title_folder_name(page.video_title()) + "/";
    part.video_quality = page.selected_video_quality();
    part.audio_quality = app.audio_quality_id();
    part.cover = page.cover_picture();
    return part;
}

} // namespace

void register_video_download_commands(Application& app, MainWindow& window,
                                      const VideoParsePage& page, DownloadList& list)
{
    UiKit& kit = app.kit();
    // Each command shows one tip for everything it asked for.
    const auto download = [&app, &page, &list](std::vector<DownloadOutcome>& outcomes, int row) {
        outcomes.push_back(list.add_video_download(part_of_row(app, page, row)));
    };
    const auto tell = [&app](const std::vector<DownloadOutcome>& outcomes) {
        const OutcomeTip tip = batch_tip(outcomes);
        app.tips().show_tip(tip.success, tip.text);
    };
    window.add_menu_command(1, "下载此项", [&kit, download, tell] {
        std::vector<DownloadOutcome> outcomes;
        // A negative row means no row is current. The outcomes then stay empty and the tip reports
        // that nothing was chosen.
        const int row = kit.current_row(parts_list);
        if (row >= 0)
            download(outcomes, row);
        tell(outcomes);
    });
    window.add_menu_command(1, "下载选中", [&kit, download, tell] {
        std::vector<DownloadOutcome> outcomes;
        // Only ticked rows are handed over, in list order. No ticked rows gives an empty batch.
        for (int row = 0; row < kit.row_count(parts_list); ++row) {
            if (kit.row_checked(parts_list, row))
                download(outcomes, row);
        }
        tell(outcomes);
    });
    window.add_menu_command(1, "下载全部", [&kit, download, tell] {
        std::vector<DownloadOutcome> outcomes;
        // The row count is read again each time: the events let through may change the list.
        for (int row = 0; row < kit.row_count(parts_list); ++row) {
            // Waiting window events run before each part, so the window keeps responding during a
            // long batch.
            kit.process_events();
            // A row that vanished while those events ran is skipped, and the loop condition then
            // ends the loop.
            if (row < kit.row_count(parts_list))
                download(outcomes, row);
        }
        tell(outcomes);
    });
}
