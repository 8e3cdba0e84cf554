#include "download/download_list.h"

#include "data/file_paths.h"
#include "download/download_engine.h"
#include "download/download_task_journal.h"
#include "download/history_list.h"
#include "download/history_store.h"
#include "download/merge_extras.h"
#include "download/row_progress.h"
#include "kit/desktop_notifications.h"
#include "kit/window_kit.h"
#include "platform/shell.h"
#include "platform/show_in_folder.h"
#include "services/tips.h"
#include "services/workers.h"
#include "xl/xl_records.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <system_error>
#include <unistd.h>

namespace {

constexpr const char* main_window = "Tarnel";
constexpr const char* download_list = "列表框_下载列表";
constexpr const char* speed_header = "标签_下载速度";
constexpr const char* queued_status = "排队中";
constexpr const char* merge_again_status = "重新合并";
constexpr const char* monitor_timer = "下载监控时钟";
constexpr int monitor_period_ms = 1000;
constexpr Argb grey = 0xFF808080;

constexpr const char* all_done_text = "任务状态：全部完成";
constexpr const char* merge_failed_text = "任务状态：合成失败";
constexpr const char* incomplete_text = "任务状态：文件不完整";
constexpr const char* not_audio_text = "任务状态：不是音频文件";
constexpr const char* checking_text = "任务状态：正在检查文件";
constexpr const char* not_recorded_text = "任务状态：已下载，历史记录无法保存";
constexpr const char* failed_status = "失败";
constexpr const char* refreshing_text = "任务详情：正在获取新的视频地址";
constexpr const char* address_expired_text = "视频地址已失效";
constexpr const char* stream_changed_text = "视频流已变化，请重新下载";
constexpr const char* folder_gone_text = "任务状态：下载文件夹不存在";
constexpr const char* folder_read_only_text = "任务状态：下载文件夹无法写入";
constexpr const char* file_open_failed_text = "文件打开失败";
constexpr const char* finished_notice = "下载完成";
constexpr const char* failed_notice = "下载失败";
constexpr const char* open_file_action = "open-file";
constexpr const char* open_folder_action = "open-folder";

// Cells of a row.
enum Cell {
    picture_cell = 0,
    title_cell = 1,
    size_cell = 2,
    status_cell = 3,
    first_bar_cell = 4,
    second_bar_cell = 5,
    detail_cell = 6,
    delete_button = 7,
    open_button = 8,
    pause_button = 9,
};

// A new row for the record: its picture and title, empty figures, "等待中", its buttons.
ListRow new_row(const DownloadRecord& record)
{
    ListRow row;
    // The row shows the title as it came; only the file's name is made fit for a folder.
    row.cells = {"", record.shown_title, "0B/0B", "等待中", "", "", "任务详情：正在创建任务"};
    for (int cell : {size_cell, status_cell, detail_cell, delete_button, open_button, pause_button})
        row.colors.push_back({cell, grey});
    row.pictures.push_back({picture_cell, record.picture.bytes()});
    return row;
}

bool exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Whether the file on disk holds exactly what the engine reported as its complete size.
bool has_size(const std::string& path, std::int64_t size)
{
    std::error_code error;
    const auto on_disk = std::filesystem::file_size(path, error);
    return !error && static_cast<std::int64_t>(on_disk) == size;
}

// Whether the stream host refused the address or found nothing at it (403, 404).
bool address_gone(const TaskStatus& status)
{
    return status.state == xl::state_error &&
           (status.fail_code == xl::fail_not_found || status.fail_code == xl::fail_request_refused);
}

// Whether the file behind the stream's address is no longer the one its bytes on disk belong to.
bool stream_changed(const TaskStatus& status)
{
    return status.state == xl::state_error && status.fail_code == xl::fail_length_changed;
}

// The engine goes on with an unfinished file only for the address it was started from, which it
// notes beside the file; the site's re-signed address of the same stream takes the note over, so
// the bytes on disk are kept. A stream that changed size on the site fails in the engine, and
// its row with it.
void carry_over_source_note(const std::string& file, const std::string& url)
{
    if (exists(file + ".aria2") && exists(file + ".source"))
        write_file(file + ".source", url);
}

void remove_file(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove(path, error);
}

// Removes the folder when nothing is left in it; one that another row still uses stays.
void remove_folder_if_empty(const std::string& folder)
{
    std::error_code error;
    if (std::filesystem::is_empty(folder, error) && !error)
        std::filesystem::remove(folder, error);
}

// The size of the file as the history shows it; empty when it cannot be read.
std::string file_size_text(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? std::string() : DownloadEngine::format_size(static_cast<std::int64_t>(size));
}

// Why a restored download cannot go on in its folder (gone since the last run, or no longer
// writable): the engine would otherwise start over in a new folder or fail with a vaguer reason.
// Null when it can. Checked with the effective rights, as the writes are made.
const char* folder_problem(const std::string& folder)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return folder_gone_text;
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return folder_read_only_text;
    return nullptr;
}

// Whether the row's download fetches now: not queued, paused, failed, checked or done.
bool fetching(const DownloadTask& task)
{
    const bool downloading = task.record.phase == DownloadPhase::MusicRunning ||
                             task.record.phase == DownloadPhase::StreamsRunning;
    return downloading && !task.check && !task.paused && !task.queued;
}

} // namespace

DownloadList::DownloadList(UiKit& kit, Tips& tips, DownloadEngine& engine,
                           const std::string& kernel_skin_dir, const std::string& run_dir,
                           std::string referer, HistoryList* history, DownloadTaskJournal* journal)
    : kit_(kit), list_(kit.icon_list(download_list)), tips_(tips), engine_(engine),
      referer_(std::move(referer)), history_(history), journal_(journal),
      header_(kit.label(speed_header)), ffmpeg_(ffmpeg_program(run_dir)),
      ffprobe_(ffprobe_program(run_dir))
{
    create_row_layout(kernel_skin_dir);
    show_header(0);
    list_.on_cell_click([this](int row, int cell) { on_row_button(row, cell); });
}

DownloadList::~DownloadList()
{
    kit_.kill_timer(main_window, monitor_timer);
    list_.on_cell_click({});
    for (DownloadTask& task : tasks_) {
        if (task.record.phase == DownloadPhase::MusicRunning ||
            task.record.phase == DownloadPhase::StreamsRunning ||
            task.record.phase == DownloadPhase::StreamFailed)
            delete_tasks(task);
    }
}

void DownloadList::create_row_layout(const std::string& kernel_skin_dir)
{
    const auto skin = [&kernel_skin_dir](const char* file) {
        return read_file(kernel_skin_dir + file).value_or("");
    };
    const std::vector<CellLayout> row = {
        CellLayout::picture({10, 10, 100, 100}),
        CellLayout::text({120, 10, 250, 40}, KitFont::Large),
        CellLayout::text({120, 50, 250, 24}),
        CellLayout::text({250, 50, 120, 24}),
        CellLayout::progress_bar({120, 80, 250, 4}, skin("Progressbar_Video.ex")),
        CellLayout::progress_bar({120, 80, 250, 4}, skin("Progressbar_Music.ex")),
        CellLayout::text({120, 90, 250, 24}),
        CellLayout::button({355, 90, 16, 16}, skin("Button_Delete.ex")),
        CellLayout::button({330, 90, 16, 16}, skin("Button_OpenPath.ex")),
        CellLayout::button({305, 90, 16, 16}, skin("Button_Suspended.ex")),
    };
    list_.lock_update();
    list_.set_cell_layout(row, 380, 120);
    list_.unlock_update();
}

bool DownloadList::has_row(const std::string& title, const std::string& folder) const
{
    const std::string safe_title = single_segment_name(title);
    return std::any_of(tasks_.begin(), tasks_.end(), [&](const DownloadTask& task) {
        return task.record.title == safe_title && task.record.folder == folder;
    });
}

DownloadOutcome DownloadList::add_download_row(DownloadKind kind, const std::string& first_url,
                                               const std::string& second_url,
                                               const std::string& folder,
                                               const std::string& picture, const std::string& title,
                                               const std::string& stem,
                                               std::function<void(const std::string&)> on_finished)
{
    const DownloadOutcome outcome =
        add_row(kind, first_url, second_url, folder, picture, title, stem, std::move(on_finished));
    const OutcomeTip tip = outcome_tip(outcome);
    show_outcome_tip(tips_, tip);
    return outcome;
}

bool DownloadList::has_unfinished() const
{
    return std::any_of(tasks_.begin(), tasks_.end(), [](const DownloadTask& task) {
        return task.record.phase == DownloadPhase::MusicRunning ||
               task.record.phase == DownloadPhase::StreamsRunning ||
               task.record.phase == DownloadPhase::StreamFailed ||
               task.record.phase == DownloadPhase::MergePending ||
               task.record.phase == DownloadPhase::Failed;
    });
}

DownloadOutcome DownloadList::add_row(DownloadKind kind, const std::string& first_url,
                                      const std::string& second_url, const std::string& folder,
                                      const std::string& picture, const std::string& title,
                                      const std::string& stem,
                                      std::function<void(const std::string&)> on_finished)
{
    DownloadRecord record;
    record.kind = kind;
    record.shown_title = title;
    record.folder = folder;
    record.first_url = first_url;
    record.second_url = second_url;
    record.picture = picture;
    if (kind == DownloadKind::Video)
        record.stem = single_segment_name(stem);
    return add(std::move(record), std::move(on_finished));
}

DownloadOutcome DownloadList::add_video_part(
    const VideoPartSource& source, const std::string& video_url, const std::string& audio_url,
    const std::string& folder, const std::string& picture, const std::string& title,
    std::vector<std::string> video_backups, std::vector<std::string> audio_backups)
{
    DownloadRecord record;
    record.kind = DownloadKind::Video;
    record.shown_title = title;
    record.folder = folder;
    record.stem = single_segment_name(source.cid);
    record.first_url = video_url;
    record.second_url = audio_url;
    record.first_backups = std::move(video_backups);
    record.second_backups = std::move(audio_backups);
    record.source = source;
    record.picture = picture;
    return add(std::move(record), {});
}

std::vector<DownloadRecord> DownloadList::records() const
{
    std::vector<DownloadRecord> records;
    records.reserve(tasks_.size());
    for (const DownloadTask& task : tasks_)
        records.push_back(task.record);
    return records;
}

DownloadOutcome DownloadList::add(DownloadRecord record,
                                  std::function<void(const std::string&)> on_finished)
{
    record.title = single_segment_name(record.shown_title);
    const std::string& name = record.title;
    if (exists(record.folder + name + ".mp4") || exists(record.folder + name + ".mp3") ||
        exists(record.folder + name + merged_file_extension(record.source)))
        return DownloadOutcome::FileExists;
    const DownloadKind kind = record.kind;
    const int row = insert_row(std::move(record), std::move(on_finished));
    if (row < 0)
        return kind == DownloadKind::Music ? DownloadOutcome::MusicFailed
                                           : DownloadOutcome::VideoFailed;
    tasks_[static_cast<std::size_t>(row)].queued = running_count() >= running_limit_;
    const DownloadOutcome outcome =
        kind == DownloadKind::Music ? create_music_tasks(row) : create_video_tasks(row);
    if (tasks_[static_cast<std::size_t>(row)].queued)
        show(row, status_cell, queued_status);
    keep(row);
    start_monitor();
    return outcome;
}

int DownloadList::insert_row(DownloadRecord record,
                             std::function<void(const std::string&)> on_finished)
{
    const int row = list_.add_rows({new_row(record)});
    if (row >= 0)
        add_task(std::move(record), std::move(on_finished));
    return row;
}

// Rows are only added and removed with their tasks, so a row's index is its task's index.
void DownloadList::add_task(DownloadRecord record,
                            std::function<void(const std::string&)> on_finished)
{
    if (record.id == 0)
        record.id = next_id_;
    next_id_ = std::max(next_id_, record.id + 1);
    DownloadTask task;
    task.record = std::move(record);
    task.on_finished = std::move(on_finished);
    tasks_.push_back(std::move(task));
}

void DownloadList::restore(std::vector<DownloadRecord> records, bool resume)
{
    std::erase_if(records, [this](const DownloadRecord& record) { return row_of(record.id) >= 0; });
    tasks_.reserve(tasks_.size() + records.size());
    // The rows are added at once and the list is drawn once, after the last.
    std::vector<ListRow> rows;
    rows.reserve(records.size());
    for (const DownloadRecord& record : records)
        rows.push_back(new_row(record));
    list_.lock_update();
    const int first = list_.add_rows(std::move(rows));
    // Rows share few folders: each is checked once.
    std::map<std::string, const char*> problems;
    int running = running_count();
    for (std::size_t i = 0; first >= 0 && i < records.size(); ++i) {
        const auto [found, added] = problems.try_emplace(records[i].folder, nullptr);
        if (added)
            found->second = folder_problem(records[i].folder);
        restore_row(first + static_cast<int>(i), std::move(records[i]), resume,
                    running >= running_limit_, found->second);
        running += fetching(tasks_.back()) ? 1 : 0;
    }
    list_.unlock_update();
    if (!tasks_.empty())
        start_monitor();
}

void DownloadList::restore_row(int row, DownloadRecord record, bool resume, bool queue_full,
                               const char* folder_problem)
{
    // The handles of the run that wrote the record mean nothing to this engine.
    record.first_handle = -1;
    record.second_handle = -1;
    const DownloadPhase phase = record.phase;
    const std::string failure = record.failure;
    add_task(std::move(record), {});
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    task.paused = !resume;
    switch (phase) {
    case DownloadPhase::MusicRunning:
    case DownloadPhase::StreamsRunning:
    case DownloadPhase::StreamFailed:
        if (folder_problem) {
            fail(row, folder_problem);
        } else if (resume && queue_full) {
            task.queued = true;
            task.tasks_due = true;
            show(row, status_cell, queued_status);
        } else {
            create_restored_tasks(row);
        }
        break;
    case DownloadPhase::Failed:
        fail(row, failure);
        break;
    case DownloadPhase::NotRecorded:
        set_phase(row, phase);
        show(row, detail_cell, not_recorded_text);
        break;
    default:
        // A merge that was due runs again; a finished download is recorded.
        set_phase(row, phase);
        break;
    }
}

void DownloadList::create_restored_tasks(int row)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    task.tasks_due = false;
    if (task.record.kind == DownloadKind::Music) {
        create_music_tasks(row);
    } else if (task.record.source.video_id.empty() || task.paused) {
        create_video_tasks(row);
    } else {
        set_phase(row, DownloadPhase::StreamsRunning);
        refresh_addresses(row);
    }
}

void DownloadList::keep(int row)
{
    if (journal_)
        journal_->save(tasks_[static_cast<std::size_t>(row)].record);
}

DownloadOutcome DownloadList::create_music_tasks(int row)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    set_phase(row, DownloadPhase::MusicRunning);
    show(row, detail_cell, "任务详情：音乐下载任务");
    task.record.first_handle = create_stream_task(task, task.record.first_url, {},
                                                  task.record.title + ".mp3", task.record.folder);
    return task.record.first_handle >= 1 ? DownloadOutcome::MusicCreated
                                         : DownloadOutcome::MusicFailed;
}

DownloadOutcome DownloadList::create_video_tasks(int row)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    const std::string temp = task.record.folder + "temp/";
    task.record.first_handle = create_stream_task(
        task, task.record.first_url, task.record.first_backups, task.record.stem + ".mp4", temp);
    show(row, detail_cell, "任务详情：视频任务创建完成");
    task.record.second_handle = create_stream_task(
        task, task.record.second_url, task.record.second_backups, task.record.stem + ".mp3", temp);
    set_phase(row, DownloadPhase::StreamsRunning);
    show(row, detail_cell, "任务详情：音频任务创建完成");

    // A handle of 0 is no task either: it fails like a negative one.
    if (task.record.first_handle < 1)
        return DownloadOutcome::VideoFailed;
    if (task.record.second_handle < 1)
        return DownloadOutcome::AudioFailed;
    return DownloadOutcome::VideoCreated;
}

// The video site's stream hosts ask for its home page as referer. A task the engine refused has
// a handle below 1.
int DownloadList::create_stream_task(const DownloadTask& task, const std::string& url,
                                     const std::vector<std::string>& backups,
                                     const std::string& file_name, const std::string& folder)
{
    TaskRequest request;
    request.url = url;
    request.backup_urls = backups;
    if (task.record.kind == DownloadKind::Video)
        request.referer = referer_;
    request.file_name = file_name;
    request.save_dir = folder;
    request.no_auto_rename = true;
    // An unfinished file of the same name goes on from the bytes it has.
    request.resume = true;
    const int handle = engine_.create_task(DownloadEngine::build_param(request));
    if (handle >= 1 && !task.paused && !task.queued)
        engine_.start_task(handle);
    return handle;
}

void DownloadList::fetch_addresses_with(WorkQueue queue, AddressFetch fetch)
{
    address_queue_ = std::make_unique<WorkQueue>(std::move(queue));
    address_fetch_ = std::move(fetch);
}

void DownloadList::refresh_addresses(int row)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    task.refreshing = true;
    task.refreshed = true;
    show(row, detail_cell, refreshing_text);
    const std::uint64_t id = task.record.id;
    const auto answer = [kit = &kit_, list = std::weak_ptr<DownloadList*>(self_),
                         id](FreshAddresses fresh) {
        kit->post([list, id, fresh = std::move(fresh)] {
            if (const auto alive = list.lock())
                (*alive)->addresses_refreshed(id, fresh);
        });
    };
    const bool queued = address_fetch_ &&
                        address_queue_->submit(
                            this, [fetch = address_fetch_, source = task.record.source, answer](
                                      std::stop_token stop) { answer(fetch(source, stop)); }) != 0;
    if (!queued)
        answer({});
}

void DownloadList::addresses_refreshed(std::uint64_t id, const FreshAddresses& fresh)
{
    const int row = row_of(id);
    if (row < 0)
        return;
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    task.refreshing = false;
    // Deleted while the site was asked.
    if (task.record.phase == DownloadPhase::Finished)
        return;
    if (fresh.video_url.empty() || fresh.audio_url.empty()) {
        delete_tasks(task);
        fail(row, address_expired_text);
        return;
    }
    task.record.first_url = fresh.video_url;
    task.record.second_url = fresh.audio_url;
    task.record.first_backups = fresh.video_backups;
    task.record.second_backups = fresh.audio_backups;
    replace_stream_tasks(row);
    set_phase(row, DownloadPhase::StreamsRunning);
    keep(row);
    visit(row);
}

void DownloadList::replace_stream_tasks(int row)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    const std::string temp = task.record.folder + "temp/";
    const auto replace = [&](int& handle, const std::string& url,
                             const std::vector<std::string>& backups, const char* extension) {
        if (handle >= 1 && stream_complete(engine_.query_task(handle)))
            return;
        // Deleting a task leaves its partial file and control file for the new one.
        engine_.delete_task(handle);
        carry_over_source_note(temp + task.record.stem + extension, url);
        handle = create_stream_task(task, url, backups, task.record.stem + extension, temp);
    };
    replace(task.record.first_handle, task.record.first_url, task.record.first_backups, ".mp4");
    replace(task.record.second_handle, task.record.second_url, task.record.second_backups, ".mp3");
}

void DownloadList::monitor_tick()
{
    if (tasks_.empty()) {
        show_header(0);
        kit_.kill_timer(main_window, monitor_timer);
        monitor_running_ = false;
        return;
    }
    start_queued();
    std::int64_t speed = 0;
    for (const DownloadTask& task : tasks_) {
        for (int handle : {task.record.first_handle, task.record.second_handle}) {
            if (handle >= 1)
                speed += engine_.query_task(handle).speed;
        }
    }
    show_header(speed);
    // Each row is visited once, found again by its id, as visits may remove rows.
    std::vector<std::uint64_t> ids;
    for (const DownloadTask& task : tasks_)
        ids.push_back(task.record.id);
    for (std::uint64_t id : ids) {
        const int row = row_of(id);
        if (row >= 0)
            visit(row);
    }
}

void DownloadList::visit(int row)
{
    const DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    switch (task.record.phase) {
    case DownloadPhase::MusicRunning:
        watch_music(row);
        break;
    case DownloadPhase::StreamsRunning:
        watch_streams(row);
        break;
    // A failed stream is still read: the pause button may have started it again.
    case DownloadPhase::StreamFailed:
        if (task.record.kind == DownloadKind::Music)
            watch_music(row);
        else
            watch_streams(row);
        break;
    case DownloadPhase::MergePending:
        merge_streams(row);
        break;
    case DownloadPhase::Merged:
    case DownloadPhase::MusicDone:
        record(row);
        break;
    case DownloadPhase::Finished:
        remove(row);
        break;
    default:
        break;
    }
}

void DownloadList::watch_music(int row)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    if (task.check) {
        check_music(row);
        return;
    }
    if (task.queued) {
        show(row, status_cell, queued_status);
        return;
    }
    const TaskStatus status = engine_.query_task(task.record.first_handle);
    const RowProgress progress =
        row_progress({{"音乐任务", task.record.first_handle >= 1, status}});
    // Shown at completion too: the row keeps the figures it finished with.
    show(row, size_cell, progress.counter);
    if (!progress.complete) {
        show_unfinished(row, DownloadPhase::MusicRunning, progress);
        return;
    }
    if (!has_size(final_file(task), status.total_bytes)) {
        fail(row, incomplete_text);
        return;
    }
    set_phase(row, DownloadPhase::MusicRunning);
    show(row, status_cell, progress.status);
    show(row, detail_cell, checking_text);
    task.check = std::make_unique<AudioCheck>(ffprobe_, final_file(task));
    check_music(row);
}

void DownloadList::check_music(int row)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    switch (task.check->poll()) {
    case AudioCheck::State::Running:
        return;
    case AudioCheck::State::NotAudio:
        remove_file(final_file(task));
        fail(row, not_audio_text);
        return;
    case AudioCheck::State::Audio:
        task.check.reset();
        list_.set_cell_value(row, first_bar_cell, 100);
        set_phase(row, DownloadPhase::MusicDone);
        show(row, detail_cell, all_done_text);
        return;
    }
}

void DownloadList::watch_streams(int row)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    if (task.refreshing)
        return;
    if (task.queued) {
        show(row, status_cell, queued_status);
        return;
    }
    const TaskStatus video = engine_.query_task(task.record.first_handle);
    const TaskStatus audio = engine_.query_task(task.record.second_handle);
    const RowProgress progress =
        row_progress({{"视频任务", task.record.first_handle >= 1, video},
                      {"音频任务", task.record.second_handle >= 1, audio}});
    // The site's signed addresses expire: its stream host then refuses them or finds nothing.
    if (progress.failed && !task.refreshed && !task.record.source.video_id.empty() &&
        (address_gone(video) || address_gone(audio))) {
        refresh_addresses(row);
        return;
    }
    // The site now serves another file for the part: its bytes on disk cannot be finished. The
    // row fails for good, keeping them until it is deleted.
    if (stream_changed(video) || stream_changed(audio)) {
        delete_tasks(task);
        fail(row, stream_changed_text);
        return;
    }
    show(row, size_cell, progress.counter);
    if (!progress.complete) {
        show_unfinished(row, DownloadPhase::StreamsRunning, progress);
        return;
    }
    task.record.first_total = video.total_bytes;
    task.record.second_total = audio.total_bytes;
    show(row, status_cell, progress.status);
    set_phase(row, DownloadPhase::MergePending);
    show(row, detail_cell, progress.detail);
    list_.set_cell_value(row, first_bar_cell, 100);
    list_.set_cell_value(row, second_bar_cell, 100);
}

void DownloadList::show_unfinished(int row, DownloadPhase running, const RowProgress& progress)
{
    const DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    const bool newly_failed = progress.failed && task.record.phase != DownloadPhase::StreamFailed;
    set_phase(row, progress.failed ? DownloadPhase::StreamFailed : running);
    show_progress(row, progress);
    if (newly_failed)
        notify_failed(task, progress.detail);
}

// Both bars show the row's one figure: they lie on top of each other.
void DownloadList::show_progress(int row, const RowProgress& progress)
{
    list_.set_cell_value(row, first_bar_cell, progress.percent);
    list_.set_cell_value(row, second_bar_cell, progress.percent);
    show(row, status_cell, progress.status);
    show(row, detail_cell, progress.detail);
    list_.set_cell_checked(row, pause_button, progress.idle);
}

void DownloadList::merge_streams(int row)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    const std::string video = stream_file(task, ".mp4");
    const std::string audio = stream_file(task, ".mp3");
    if (!task.merge) {
        // A stream that is not the size the engine completed is never merged.
        if (!has_size(video, task.record.first_total) ||
            !has_size(audio, task.record.second_total)) {
            fail(row, incomplete_text);
            return;
        }
        show(row, detail_cell, "任务状态：正在合成");
        task.merge = std::make_unique<MediaMerge>(
            ffmpeg_, video, audio, final_file(task),
            merge_extras_beside(final_file(task), stream_file(task, "")));
    }
    switch (task.merge->poll()) {
    case MediaMerge::State::Running:
        return;
    case MediaMerge::State::Failed:
        fail(row, merge_failed_text);
        return;
    case MediaMerge::State::Succeeded:
        task.merge.reset();
        show(row, detail_cell, all_done_text);
        remove_file(audio);
        remove_file(video);
        remove_merge_side_files(stream_file(task, ""));
        remove_folder_if_empty(task.record.folder + "temp/");
        set_phase(row, DownloadPhase::Merged);
        return;
    }
}

void DownloadList::fail(int row, const std::string& detail)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    // A row restored as failed was announced when it failed.
    const bool newly_failed = task.record.phase != DownloadPhase::Failed;
    task.merge.reset();
    task.check.reset();
    task.record.failure = detail;
    set_phase(row, DownloadPhase::Failed);
    show(row, status_cell, failed_status);
    show(row, detail_cell, detail);
    list_.set_cell_value(row, first_bar_cell, 0);
    list_.set_cell_value(row, second_bar_cell, 0);
    // A failed merge kept its complete streams: the resume button offers to merge them again.
    list_.set_cell_checked(row, pause_button, merge_failed(task));
    if (newly_failed)
        notify_failed(task, detail);
}

void DownloadList::notify_with(DesktopNotifications& notifications)
{
    notifications_ = &notifications;
}

void DownloadList::notify_finished(const DownloadTask& task)
{
    if (!notifications_ || notifications_->window_active())
        return;
    const std::string file = final_file(task);
    const std::string folder = task.record.folder;
    DesktopNotice notice{finished_notice,
                         std::filesystem::path(file).filename().string(),
                         {{open_file_action, "打开文件"}, {open_folder_action, "打开文件夹"}}};
    notifications_->notify(
        notice, [list = std::weak_ptr<DownloadList*>(self_), file, folder](const std::string& key) {
            const auto alive = list.lock();
            if (!alive)
                return;
            Tips& tips = (*alive)->tips_;
            if (key == open_file_action)
                shell_open(file, tips.tip_on_failure(file_open_failed_text));
            else if (key == open_folder_action)
                show_in_folder(folder, tips.tip_on_failure(folder_open_failed_text));
        });
}

void DownloadList::notify_failed(const DownloadTask& task, const std::string& reason)
{
    if (!notifications_ || notifications_->window_active())
        return;
    const std::string name = std::filesystem::path(final_file(task)).filename().string();
    notifications_->notify({failed_notice, name + "\n" + reason, {}}, {});
}

// The row goes once the history has the entry; the answer may come after later ticks.
void DownloadList::record(int row)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    if (task.recording)
        return;
    notify_finished(task);
    if (task.on_finished)
        task.on_finished(final_file(task));
    if (!history_) {
        set_phase(row, DownloadPhase::Finished);
        return;
    }
    HistoryEntry entry;
    entry.name = task.record.title;
    entry.picture = task.record.picture.bytes();
    entry.type = static_cast<int>(task.record.phase);
    entry.extension = task.record.phase == DownloadPhase::Merged
                          ? merged_file_extension(task.record.source)
                          : ".mp3";
    entry.size = file_size_text(final_file(task));
    entry.date = history_date_text(std::time(nullptr));
    entry.path = task.record.folder;
    task.recording = true;
    history_->add_history_entry(
        entry, true, [list = std::weak_ptr<DownloadList*>(self_), id = task.record.id](bool added) {
            if (const auto alive = list.lock())
                (*alive)->recorded(id, added);
        });
}

// A download the history could not record stays where it landed; its row stays to say so.
void DownloadList::recorded(std::uint64_t id, bool added)
{
    const int row = row_of(id);
    if (row < 0)
        return;
    tasks_[static_cast<std::size_t>(row)].recording = false;
    if (tasks_[static_cast<std::size_t>(row)].record.phase == DownloadPhase::Finished)
        return;
    if (added) {
        set_phase(row, DownloadPhase::Finished);
        return;
    }
    set_phase(row, DownloadPhase::NotRecorded);
    show(row, detail_cell, not_recorded_text);
}

void DownloadList::remove(int row)
{
    tasks_.erase(tasks_.begin() + row);
    list_.delete_row(row);
}

void DownloadList::on_row_button(int row, int cell)
{
    if (row < 0 || row >= static_cast<int>(tasks_.size()))
        return;
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    switch (cell) {
    case delete_button:
        discard(row);
        break;
    case open_button:
        show_in_folder(task.record.folder, tips_.tip_on_failure(folder_open_failed_text));
        break;
    case pause_button:
        if (merge_failed(task))
            merge_again(row);
        else
            toggle_pause(row);
        break;
    default:
        break;
    }
}

// Deletes the row's tasks and the files of its unfinished download; the monitor removes the row
// at its next tick without recording it.
void DownloadList::discard(int row)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    task.merge.reset();
    // A complete music file is the download itself and stays; a video row's streams are all
    // temporary until they are merged.
    const bool running = task.record.phase == DownloadPhase::MusicRunning ||
                         task.record.phase == DownloadPhase::StreamFailed;
    const bool unfinished =
        task.record.kind == DownloadKind::Music
            ? task.record.phase == DownloadPhase::Failed || task.check != nullptr ||
                  (running && !stream_complete(engine_.query_task(task.record.first_handle)))
            : task.record.phase != DownloadPhase::Merged &&
                  task.record.phase != DownloadPhase::NotRecorded &&
                  task.record.phase != DownloadPhase::Finished;
    task.check.reset();
    delete_tasks(task);
    if (unfinished)
        delete_temp_files(task);
    set_phase(row, DownloadPhase::Finished);
}

void DownloadList::delete_tasks(DownloadTask& task)
{
    engine_.delete_task(task.record.first_handle);
    if (task.record.kind == DownloadKind::Video)
        engine_.delete_task(task.record.second_handle);
}

// The engine removes a partial file, its control file and its address note; what it leaves (a
// finished stream, or everything when the engine failed) is removed here, never outside the row's
// own files, and an emptied temp/ folder goes with them.
void DownloadList::delete_temp_files(const DownloadTask& task)
{
    std::vector<std::pair<std::string, std::string>> files; // name, folder
    if (task.record.kind == DownloadKind::Music) {
        files.emplace_back(task.record.title + ".mp3", task.record.folder);
    } else {
        files.emplace_back(task.record.stem + ".mp4", task.record.folder + "temp/");
        files.emplace_back(task.record.stem + ".mp3", task.record.folder + "temp/");
    }
    for (const auto& [name, folder] : files) {
        if (engine_.delete_temp_file(name, folder))
            continue;
        remove_file(folder + name + ".aria2");
        remove_file(folder + name + ".source");
        remove_file(folder + name);
    }
    if (task.record.kind == DownloadKind::Video) {
        remove_merge_side_files(stream_file(task, ""));
        remove_folder_if_empty(task.record.folder + "temp/");
    }
}

// Pauses the row's unfinished streams while any of them runs, otherwise starts them again (a
// paused or failed stream goes on from the bytes it has); the same engine tasks throughout.
// "重新合并": the kept streams go through the size check and the merge once more.
void DownloadList::merge_again(int row)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    task.record.failure.clear();
    set_phase(row, DownloadPhase::MergePending);
    show(row, status_cell, merge_again_status);
    list_.set_cell_checked(row, pause_button, false);
    merge_streams(row);
}

bool DownloadList::merge_failed(const DownloadTask& task)
{
    return task.record.kind == DownloadKind::Video && task.record.phase == DownloadPhase::Failed &&
           task.record.failure == merge_failed_text;
}

void DownloadList::toggle_pause(int row)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    if (task.refreshing)
        return;
    // A queued row the user starts runs at once, ahead of the queue.
    if (task.tasks_due) {
        start_row(row);
        visit(row);
        return;
    }
    std::vector<int> handles;
    const bool downloading = task.record.phase == DownloadPhase::MusicRunning ||
                             task.record.phase == DownloadPhase::StreamsRunning ||
                             task.record.phase == DownloadPhase::StreamFailed;
    if (downloading && !task.check) {
        handles.push_back(task.record.first_handle);
        if (task.record.kind == DownloadKind::Video)
            handles.push_back(task.record.second_handle);
    }
    std::vector<int> unfinished;
    bool running = false;
    for (int handle : handles) {
        const TaskStatus status = engine_.query_task(handle);
        if (handle < 1 || stream_complete(status))
            continue;
        unfinished.push_back(handle);
        running = running || stream_running(status);
    }
    if (unfinished.empty())
        return;
    task.paused = running;
    // A queued row the user starts runs at once, ahead of the queue.
    task.queued = false;
    // Addresses refused after a pause (they expire) may be refreshed once more.
    if (!running)
        task.refreshed = false;
    for (int handle : unfinished) {
        if (running)
            engine_.stop_task(handle, false);
        else
            engine_.start_task(handle);
    }
    // The row says paused or running at once, not at the next tick.
    visit(row);
}

// A running monitor keeps its beat: restarting it would put its next tick off.
void DownloadList::start_monitor()
{
    if (monitor_running_)
        return;
    kit_.start_timer(main_window, monitor_timer, monitor_period_ms, [this] { monitor_tick(); });
    monitor_running_ = true;
}

void DownloadList::set_limits(int running, int speed_kib)
{
    running_limit_ = std::max(1, running);
    speed_limit_kib_ = std::max(0, speed_kib);
    engine_.set_speed_limit(speed_limit_kib_);
    show_header(0);
    start_queued();
}

int DownloadList::running_count() const
{
    return static_cast<int>(std::count_if(tasks_.begin(), tasks_.end(), fetching));
}

void DownloadList::start_queued()
{
    int running = running_count();
    for (std::size_t row = 0; row < tasks_.size() && running < running_limit_; ++row) {
        if (!tasks_[row].queued)
            continue;
        start_row(static_cast<int>(row));
        ++running;
    }
}

void DownloadList::start_row(int row)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    task.queued = false;
    task.refreshed = false;
    if (task.tasks_due) {
        create_restored_tasks(row);
        return;
    }
    for (int handle : {task.record.first_handle, task.record.second_handle}) {
        if (handle >= 1)
            engine_.start_task(handle);
    }
}

void DownloadList::show_header(std::int64_t bytes_per_second)
{
    std::string text = "总速度：" + DownloadEngine::format_size(bytes_per_second) + "/s";
    text += "    同时下载：" + std::to_string(running_limit_) + "个";
    text += "    限速：" + (speed_limit_kib_ > 0 ? std::to_string(speed_limit_kib_) + " KB/s"
                                                 : std::string("不限"));
    header_.set_text(text);
}

void DownloadList::set_phase(int row, DownloadPhase phase)
{
    DownloadRecord& record = tasks_[static_cast<std::size_t>(row)].record;
    if (record.phase == phase)
        return;
    record.phase = phase;
    if (!journal_)
        return;
    if (phase == DownloadPhase::Finished)
        journal_->remove(record.id);
    else
        journal_->save(record);
}

void DownloadList::show(int row, int cell, const std::string& text)
{
    list_.set_cell_text(row, cell, text);
}

int DownloadList::row_of(std::uint64_t id) const
{
    for (std::size_t row = 0; row < tasks_.size(); ++row) {
        if (tasks_[row].record.id == id)
            return static_cast<int>(row);
    }
    return -1;
}

std::string DownloadList::stream_file(const DownloadTask& task, const char* extension) const
{
    return task.record.folder + "temp/" + task.record.stem + extension;
}

std::string DownloadList::final_file(const DownloadTask& task) const
{
    return task.record.folder + task.record.title +
           (task.record.kind == DownloadKind::Music ? ".mp3"
                                                    : merged_file_extension(task.record.source));
}
