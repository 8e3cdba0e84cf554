#pragma once

#include "download/audio_check.h"
#include "download/download_outcome.h"
#include "download/download_record.h"
#include "download/media_merge.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

class DesktopNotifications;
class DownloadEngine;
class WorkQueue;
class DownloadTaskJournal;
class HistoryList;
class IconListView;
class LabelView;
class Tips;
class UiKit;
struct RowProgress;

// The stream addresses the video site hands out for a part; empty when it refused or could not be
// reached.
struct FreshAddresses
{
    std::string video_url;
    std::string audio_url;
    // Addresses of the same streams to try, in order, when the first fails.
    std::vector<std::string> video_backups{};
    std::vector<std::string> audio_backups{};
};

// Asks the video site for a part's stream addresses of the same quality and audio; runs on a
// worker and passes `stop` to its requests.
using AddressFetch =
    std::function<FreshAddresses(const VideoPartSource& source, std::stop_token stop)>;

// One row of the download list: its record and what runs for it. Found by its record's id, so a
// merge that ends after other rows came and went still reaches its own row.
struct DownloadTask
{
    DownloadRecord record;
    // The merge of a video row while it runs.
    std::unique_ptr<MediaMerge> merge;
    // The check of a music row's finished file while it runs.
    std::unique_ptr<AudioCheck> check;
    // The history is recording the row: it is not recorded twice.
    bool recording = false;
    // Told the final file's path once the download is complete, before it is recorded.
    std::function<void(const std::string& file)> on_finished;
    // The site is being asked for fresh stream addresses; the streams wait for the answer.
    bool refreshing = false;
    // Fresh addresses were asked for since the row last started (its start, its turn in the
    // queue or the user's resume): a refusal of those fails the row instead of asking again.
    bool refreshed = false;
    // The streams stay paused once created (a restored row while resuming at start is off).
    bool paused = false;
    // Waits, "排队中", for fewer downloads to run; its tasks are not started.
    bool queued = false;
    // Restored while the queue was full: its engine tasks are created, and a video part of the
    // site gets its fresh addresses, only when it starts.
    bool tasks_due = false;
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
    // Every change of a row's state is written to `journal` (none: the list lives in memory
    // only), from which restore() brings the rows back after a restart.
    DownloadList(UiKit& kit, Tips& tips, DownloadEngine& engine, const std::string& kernel_skin_dir,
                 const std::string& run_dir, std::string referer, HistoryList* history,
                 DownloadTaskJournal* journal = nullptr);
    // Deletes the engine tasks of rows that never finished and ends a running merge; their
    // partial files stay for the next start, which goes on with them.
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

    // Adds a row for a video part and creates the engine tasks of its two streams, like add_row;
    // the row keeps what the part was asked for at the site. Its stream files are named by cid.
    // A stream whose address fails or is refused goes on from its backups, in order; the site is
    // asked for fresh addresses only when every one has failed.
    DownloadOutcome add_video_part(const VideoPartSource& source, const std::string& video_url,
                                   const std::string& audio_url, const std::string& folder,
                                   const std::string& picture, const std::string& title,
                                   std::vector<std::string> video_backups = {},
                                   std::vector<std::string> audio_backups = {});

    // At most `running` downloads (at least 1) fetch at once; later rows wait as "排队中" and
    // start in the order they were added. `speed_kib` limits all downloads together to that
    // many KiB/s through the engine; 0 is no limit. The header above the list shows the limit
    // and the total speed.
    void set_limits(int running, int speed_kib);

    // Where video rows get fresh stream addresses: before a restored part resumes at start, and
    // once per start of the row (a resume hours later gets its own) when its stream host answers
    // 403 or 404 (signed addresses expire). `fetch` runs on `queue`.
    // Without it such a row fails with "视频地址已失效".
    void fetch_addresses_with(WorkQueue queue, AddressFetch fetch);

    // Where a download that finishes or fails while no window of the program is active is
    // announced: a finished one with its file's name and the actions "打开文件" and "打开文件夹",
    // a failed one with the reason. Without it (or without a notification service) only the row
    // tells.
    void notify_with(DesktopNotifications& notifications);

    // Brings back the rows of an earlier run, in order, after the rows listed now. An unfinished
    // download gets new engine tasks on the files it left, which go on from the bytes on disk;
    // they run at once when `resume` is set and wait paused otherwise. A merge that was due runs
    // again; a failed row shows its failure, its streams kept.
    void restore(std::vector<DownloadRecord> records, bool resume);

    // The rows' records, in row order.
    std::vector<DownloadRecord> records() const;

    // True while a row has not finished: its download, merge or failure still waits on the user.
    bool has_unfinished() const;

    // One pass of the monitor over every row (the timer calls it every second).
    void monitor_tick();
    // A click on a row's delete (7), open folder (8) or pause/resume (9) button.
    void on_row_button(int row, int cell);

private:
    DownloadOutcome add(DownloadRecord record,
                        std::function<void(const std::string& file)> on_finished);
    void create_row_layout(const std::string& kernel_skin_dir);
    // Appends a row for the record and shows its title, picture and empty figures.
    int insert_row(DownloadRecord record, std::function<void(const std::string& file)> on_finished);
    // Appends the record's task; its row is there already.
    void add_task(DownloadRecord record, std::function<void(const std::string& file)> on_finished);
    // Gives the task of a restored row (added as `row`) what its phase needs to go on; an
    // unfinished download whose folder has a problem (see folder_problem) fails with it, and one
    // that has to wait in the queue keeps only its record until it starts.
    // `queue_full`: as many rows fetch as the limit allows.
    void restore_row(int row, DownloadRecord record, bool resume, bool queue_full,
                     const char* folder_problem);
    // Creates the engine tasks of a restored unfinished download; a video part of the site that
    // starts now first asks for fresh addresses, as those of the last run have likely expired. A
    // paused one waits on the addresses it has and asks only when its resumed streams are refused.
    void create_restored_tasks(int row);
    // Writes the row's record to the journal.
    void keep(int row);
    // Creates and starts (unless the row stays paused) the engine task of one stream.
    int create_stream_task(const DownloadTask& task, const std::string& url,
                           const std::vector<std::string>& backups, const std::string& file_name,
                           const std::string& folder);
    void refresh_addresses(int row);
    void addresses_refreshed(std::uint64_t id, const FreshAddresses& fresh);
    // Gives each unfinished stream of a video row a new engine task on the row's addresses; the
    // new task goes on from the bytes on disk.
    void replace_stream_tasks(int row);
    void start_monitor();
    // Rows fetching now.
    int running_count() const;
    // Starts queued rows, in order, while fewer than the limit run.
    void start_queued();
    // Lets a queued row fetch: its tasks start, or are created now when they were due.
    void start_row(int row);
    void show_header(std::int64_t bytes_per_second);
    DownloadOutcome create_music_tasks(int row);
    DownloadOutcome create_video_tasks(int row);
    void visit(int row);
    void watch_music(int row);
    // Keeps finished music only when it is audio; a web page or a playlist is removed.
    void check_music(int row);
    void watch_streams(int row);
    // The row's streams go on (`running`) or failed; a failure newly seen is announced.
    void show_unfinished(int row, DownloadPhase running, const RowProgress& progress);
    // Shows the readings of the row's unfinished streams; the pause button offers to resume
    // while nothing runs.
    void show_progress(int row, const RowProgress& progress);
    void merge_streams(int row);
    // The row failed for good: its phase, status and empty bars say so, its counter keeps the
    // bytes that arrived.
    void fail(int row, const std::string& detail);
    // Tells the desktop about a row that finished or failed unwatched.
    void notify_finished(const DownloadTask& task);
    void notify_failed(const DownloadTask& task, const std::string& reason);
    void record(int row);
    void recorded(std::uint64_t id, bool added);
    void remove(int row);
    void discard(int row);
    void delete_tasks(DownloadTask& task);
    // Removes the partial files of the row's unfinished streams, and a video row's streams.
    void delete_temp_files(const DownloadTask& task);
    void toggle_pause(int row);
    void merge_again(int row);
    static bool merge_failed(const DownloadTask& task);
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
    DownloadTaskJournal* journal_;
    DesktopNotifications* notifications_ = nullptr;
    LabelView& header_;
    bool monitor_running_ = false;
    int running_limit_ = 3;
    int speed_limit_kib_ = 0;
    std::unique_ptr<WorkQueue> address_queue_;
    AddressFetch address_fetch_;
    std::string ffmpeg_;
    std::string ffprobe_;
    // One per list row, in row order.
    std::vector<DownloadTask> tasks_;
    std::uint64_t next_id_ = 1;
    // Reached through a weak reference by the history's answers, which may come after this
    // object is gone.
    std::shared_ptr<DownloadList*> self_ = std::make_shared<DownloadList*>(this);
};
