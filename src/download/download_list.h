#pragma once

#include "download/audio_check.h"
#include "download/download_outcome.h"
#include "download/media_merge.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DownloadEngine;
class HistoryList;
class IconListView;
class Tips;
class UiKit;
struct RowProgress;

// What a row of the download list fetches: one piece of music straight into its folder, or the
// video and audio streams of a video part, merged into one MP4 file once both are complete.
enum class DownloadKind { Music = 0, Video = 1 };

// One row of the download list. The row shows the values in its cells (10 to 14 carry the task
// handles, phase, folder and stem as data); this record is what the monitor works from, found by
// its id, so a merge that ends after other rows came and went still reaches its own row.
// Where a row's download stands; its code is shown in the row's cell 12, and a finished row's
// code (merged video or music) is the type its history entry records.
enum class DownloadPhase {
    MusicRunning = 0,
    StreamsRunning = 1,
    MergePending = 2,
    Merged = 3,
    MusicDone = 4,
    // Downloaded, but the history could not record it: the row stays to say so until deleted.
    NotRecorded = 5,
    // A stream failed: the row shows why, and its pause button starts the stream again.
    StreamFailed = 7,
    // The download failed for good (a failed merge, an incomplete file, a file that is not
    // audio): the row stays, showing why, until deleted.
    Failed = 8,
    Finished = 9,
};

struct DownloadTask
{
    std::uint64_t id = 0;
    DownloadKind kind = DownloadKind::Music;
    // The final file's name without extension; for a video row also its folder's part.
    std::string title;
    // Destination folder, ending in "/".
    std::string folder;
    // Name of the temporary stream files (video rows): folder + "temp/" + stem + ".mp4"/".mp3".
    std::string stem;
    // The music or the video stream, and the audio stream; below 1 when creation failed.
    int first_handle = -1;
    int second_handle = -1;
    DownloadPhase phase = DownloadPhase::MusicRunning;
    // Sizes the engine reported when each task completed, checked against the files on disk.
    std::int64_t first_total = 0;
    std::int64_t second_total = 0;
    // The merge of a video row while it runs.
    std::unique_ptr<MediaMerge> merge;
    // The check of a music row's finished file while it runs.
    std::unique_ptr<AudioCheck> check;
    // The history is recording the row: it is not recorded twice.
    bool recording = false;
    // Told the final file's path once the download is complete, before it is recorded.
    std::function<void(const std::string& file)> on_finished;
};

// The download list "列表框_下载列表" of the download page and its one-second monitor
// "下载监控时钟": turns music and video parts into engine tasks, shows their progress, merges a
// video part's streams with ffmpeg, records finished downloads in the history and removes their
// rows. Every row has three buttons: delete, open folder, pause/resume. Use it on the
// user-interface thread.
class DownloadList
{
public:
    // Sets up the list's row layout with the skins of `kernel_skin_dir`. Tasks run on `engine`
    // and send `referer` (the video site's home page, which its stream hosts ask for); merges and
    // the check that finished music is audio run the ffmpeg and ffprobe of `run_dir`. Finished
    // downloads are recorded in `history` (none: they are not recorded); a row the history could
    // not record stays, saying so.
    DownloadList(UiKit& kit, Tips& tips, DownloadEngine& engine, const std::string& kernel_skin_dir,
                 const std::string& run_dir, std::string referer, HistoryList* history);
    // Deletes the engine tasks of rows that never finished and ends a running merge; their
    // partial files are left for the next start to clear.
    ~DownloadList();
    DownloadList(const DownloadList&) = delete;
    DownloadList& operator=(const DownloadList&) = delete;

    // True when a row downloads `title` (as add_row makes it safe) into `folder`.
    bool has_row(const std::string& title, const std::string& folder) const;

    // Adds a row and creates its engine tasks, like add_download_row, without a tip: the caller
    // tells the user about the whole batch it asked for (see batch_tip).
    DownloadOutcome add_row(DownloadKind kind, const std::string& first_url,
                            const std::string& second_url, const std::string& folder,
                            const std::string& picture, const std::string& title,
                            const std::string& stem,
                            std::function<void(const std::string& file)> on_finished = {});

    // Adds a row, creates its engine tasks and shows the outcome's tip: music downloads
    // `first_url` to folder + title + ".mp3"; video downloads both streams into folder + "temp/".
    // Refused with the tip "文件已经存在" when folder + title + ".mp4" or ".mp3" exists. The
    // title (and the stem) may come from outside input: path separators and the names "." and
    // ".." are replaced, so no file is written outside `folder`. `on_finished`, when given, is
    // told the final file's path once the download is complete.
    DownloadOutcome add_download_row(DownloadKind kind, const std::string& first_url,
                                     const std::string& second_url, const std::string& folder,
                                     const std::string& picture, const std::string& title,
                                     const std::string& stem,
                                     std::function<void(const std::string& file)> on_finished = {});

    // True while a row has not finished: its download, merge or failure still waits on the user.
    bool has_unfinished() const;

    // One pass of the monitor over every row (the timer calls it every second).
    void monitor_tick();
    // A click on a row's delete (7), open folder (8) or pause/resume (9) button.
    void on_row_button(int row, int cell);

private:
    void create_row_layout(const std::string& kernel_skin_dir);
    DownloadOutcome create_music_tasks(int row, const std::string& url);
    DownloadOutcome create_video_tasks(int row, const std::string& video_url,
                                       const std::string& audio_url);
    void visit(int row);
    void watch_music(int row);
    // Keeps finished music only when it is audio; a web page or a playlist is removed.
    void check_music(int row);
    void watch_streams(int row);
    // Shows the readings of the row's unfinished streams; the pause button offers to resume
    // while nothing runs.
    void show_progress(int row, const RowProgress& progress);
    void merge_streams(int row);
    // The row failed for good: its phase, status and empty bars say so, its counter keeps the
    // bytes that arrived.
    void fail(int row, const std::string& detail);
    void record(int row);
    void recorded(std::uint64_t id, bool added);
    void remove(int row);
    void discard(int row);
    void delete_tasks(DownloadTask& task);
    // Removes the partial files of the row's unfinished streams, and a video row's streams.
    void delete_temp_files(const DownloadTask& task);
    void toggle_pause(int row);
    void set_phase(int row, DownloadPhase phase);
    void show(int row, int cell, const std::string& text);
    int row_of(std::uint64_t id) const;
    std::string stream_file(const DownloadTask& task, const char* extension) const;
    std::string final_file(const DownloadTask& task) const;

    UiKit& kit_;
    IconListView& list_;
    Tips& tips_;
    DownloadEngine& engine_;
    std::string referer_;
    HistoryList* history_;
    std::string ffmpeg_;
    std::string ffprobe_;
    // One per list row, in row order.
    std::vector<DownloadTask> tasks_;
    std::uint64_t next_id_ = 1;
    // Reached through a weak reference by the history's answers, which may come after this
    // object is gone.
    std::shared_ptr<DownloadList*> self_ = std::make_shared<DownloadList*>(this);
};
