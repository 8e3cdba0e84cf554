#include "download/download_list.h"

#include "app/application.h"
#include "data/file_paths.h"
#include "download/download_engine.h"
#include "download/history_list.h"
#include "kit/window_kit.h"
#include "net/endpoints.h"
#include "platform/show_in_folder.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* main_window = "Tarnel";
constexpr const char* download_list = "列表框_下载列表";
constexpr const char* monitor_timer = "下载监控时钟";
constexpr int monitor_period_ms = 1000;
constexpr Argb grey = 0xFF808080;

constexpr const char* all_done_text = "任务状态：全部完成";
constexpr const char* merge_failed_text = "任务状态：合成失败";
constexpr const char* incomplete_text = "任务状态：文件不完整";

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
    first_handle_cell = 10,
    second_handle_cell = 11,
    phase_cell = 12,
    folder_cell = 13,
    stem_cell = 14,
};

// Engine task states the pause button tells apart.
constexpr int state_downloading = 3;
constexpr int state_complete = 4;

bool complete(const TaskStatus& status)
{
    return std::fabs(status.progress - 1.0f) < 1e-7f;
}

int percent(float progress)
{
    return static_cast<int>(std::lround(progress * 100.0));
}

std::string size_text(const TaskStatus& status)
{
    return DownloadEngine::format_size(status.done_bytes) + "/" +
           DownloadEngine::format_size(status.total_bytes);
}

std::string speed_text(std::int64_t bytes_per_second)
{
    return DownloadEngine::format_size(bytes_per_second) + "/s";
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

void remove_file(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove(path, error);
}

// The video site's home page, sent as the referer its stream hosts ask for.
std::string site_home_page()
{
    std::string web = endpoints().video_web;
    while (!web.empty() && web.back() == '/')
        web.pop_back();
    return web + "/";
}

// The local time as the history shows it: "yyyy/MM/dd" and " hh:mm:ss" (12-hour digits).
std::string history_date()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %I:%M:%S", &local);
    return text;
}

// Creates the task and starts it; the handle, below 1 when the engine refused it.
int create_started_task(DownloadEngine& engine, const TaskRequest& request)
{
    const int handle = engine.create_task(DownloadEngine::build_param(request));
    if (handle >= 1)
        engine.start_task(handle);
    return handle;
}

} // namespace

DownloadList::DownloadList(Application& app, HistoryList* history)
    : app_(app), kit_(app.kit()), history_(history), ffmpeg_(ffmpeg_program(app.run_dir()))
{
    kit_.on_cell_click(download_list, [this](int row, int cell) { on_row_button(row, cell); });
}

DownloadList::~DownloadList()
{
    kit_.kill_timer(main_window, monitor_timer);
    kit_.on_cell_click(download_list, {});
    for (DownloadTask& task : tasks_) {
        if (task.phase == music_running || task.phase == streams_running)
            delete_tasks(task);
    }
}

void DownloadList::add_video_download(const VideoDownload& part)
{
    if (part.bvid.empty() || part.first_cid.empty())
        return;
    const std::string title = sanitized_name(part.title);
    for (const DownloadTask& task : tasks_) {
        if (task.title == title && task.folder == part.folder) {
            app_.tips().show_tip(false, "任务已经存在");
            return;
        }
    }
    const StreamPair streams =
        app_.video_site().get_streams(part.bvid, part.cid, std::to_string(part.video_quality),
                                      std::to_string(part.audio_quality));
    add_download_row(DownloadKind::Video, streams.video_url, streams.audio_url, part.folder,
                     part.cover, part.title, part.cid);
}

void DownloadList::add_download_row(DownloadKind kind, const std::string& first_url,
                                    const std::string& second_url, const std::string& folder,
                                    const std::string& picture, const std::string& title,
                                    const std::string& stem)
{
    const std::string name = sanitized_name(title);
    if (exists(folder + name + ".mp4") || exists(folder + name + ".mp3")) {
        app_.tips().show_tip(false, "文件已经存在");
        return;
    }
    // Rows are only added and removed here, so a row's index is its task's index.
    const int row = kit_.insert_row(download_list);
    if (row < 0)
        return;
    DownloadTask task;
    task.id = next_id_++;
    task.kind = kind;
    task.title = name;
    task.folder = folder;
    if (kind == DownloadKind::Video)
        task.stem = sanitized_name(stem);
    tasks_.push_back(std::move(task));

    kit_.set_cell_picture(download_list, row, picture_cell, picture);
    show(row, title_cell, name);
    show(row, size_cell, "0B/0B");
    show(row, status_cell, "等待中");
    kit_.set_cell_value(download_list, row, first_bar_cell, 0);
    kit_.set_cell_value(download_list, row, second_bar_cell, 0);
    show(row, detail_cell, "任务详情：正在创建任务");
    for (int cell : {size_cell, status_cell, detail_cell, delete_button, open_button, pause_button})
        kit_.set_cell_color(download_list, row, cell, grey);
    show(row, folder_cell, folder);

    if (kind == DownloadKind::Music)
        create_music_tasks(row, first_url);
    else
        create_video_tasks(row, first_url, second_url);
    kit_.start_timer(main_window, monitor_timer, monitor_period_ms, [this] { monitor_tick(); });
}

void DownloadList::create_music_tasks(int row, const std::string& url)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    set_phase(row, music_running);
    show(row, detail_cell, "任务详情：音乐下载任务");
    TaskRequest request;
    request.url = url;
    request.file_name = task.title + ".mp3";
    request.save_dir = task.folder;
    request.no_auto_rename = true;
    request.resume = true;
    task.first_handle = create_started_task(app_.download_engine(), request);
    show(row, first_handle_cell, std::to_string(task.first_handle));
    const bool created = task.first_handle >= 1;
    app_.tips().show_tip(created, created ? "音乐任务创建成功" : "音乐任务创建失败");
}

void DownloadList::create_video_tasks(int row, const std::string& video_url,
                                      const std::string& audio_url)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    DownloadEngine& engine = app_.download_engine();
    TaskRequest request;
    request.url = video_url;
    request.referer = site_home_page();
    request.file_name = task.stem + ".mp4";
    request.save_dir = task.folder + "temp/";
    request.no_auto_rename = true;
    request.resume = true;
    task.first_handle = create_started_task(engine, request);
    show(row, first_handle_cell, std::to_string(task.first_handle));
    show(row, detail_cell, "任务详情：视频任务创建完成");

    request.url = audio_url;
    request.file_name = task.stem + ".mp3";
    task.second_handle = create_started_task(engine, request);
    show(row, second_handle_cell, std::to_string(task.second_handle));
    set_phase(row, streams_running);
    show(row, detail_cell, "任务详情：音频任务创建完成");
    show(row, stem_cell, task.stem);

    if (task.first_handle >= 1 && task.second_handle >= 1)
        app_.tips().show_tip(true, "解析任务创建完成");
    else if (task.first_handle < 0)
        app_.tips().show_tip(false, "视频任务创建失败");
    else if (task.second_handle < 0)
        app_.tips().show_tip(false, "音频任务创建失败");
}

void DownloadList::monitor_tick()
{
    if (tasks_.empty()) {
        kit_.kill_timer(main_window, monitor_timer);
        return;
    }
    // Each row is visited once, found again by its id, as visits may remove rows.
    std::vector<std::uint64_t> ids;
    for (const DownloadTask& task : tasks_)
        ids.push_back(task.id);
    for (std::uint64_t id : ids) {
        const int row = row_of(id);
        if (row >= 0)
            visit(row);
    }
}

void DownloadList::visit(int row)
{
    switch (tasks_[static_cast<std::size_t>(row)].phase) {
    case music_running:
        watch_music(row);
        break;
    case streams_running:
        watch_streams(row);
        break;
    case merge_pending:
        merge_streams(row);
        break;
    case merged:
    case music_done:
        record(row);
        break;
    case finished:
        remove(row);
        break;
    default:
        break;
    }
}

void DownloadList::watch_music(int row)
{
    const DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    const TaskStatus status = app_.download_engine().query_task(task.first_handle);
    // Shown at completion too: a download done before the first tick still records its size.
    show(row, size_cell, size_text(status));
    if (!complete(status)) {
        show(row, status_cell, speed_text(status.speed));
        kit_.set_cell_value(download_list, row, first_bar_cell, percent(status.progress));
        return;
    }
    if (!has_size(task.folder + task.title + ".mp3", status.total_bytes)) {
        fail(row, incomplete_text);
        return;
    }
    set_phase(row, music_done);
    show(row, detail_cell, all_done_text);
    show(row, status_cell, DownloadEngine::state_text(status));
}

void DownloadList::watch_streams(int row)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    DownloadEngine& engine = app_.download_engine();
    const TaskStatus video = engine.query_task(task.first_handle);
    const TaskStatus audio = engine.query_task(task.second_handle);
    show(row, size_cell, size_text(video));
    if (complete(video) && complete(audio)) {
        task.first_total = video.total_bytes;
        task.second_total = audio.total_bytes;
        show(row, status_cell, DownloadEngine::state_text(video));
        set_phase(row, merge_pending);
        show(row, detail_cell, "任务状态：下载完成");
        kit_.set_cell_value(download_list, row, first_bar_cell, 100);
        kit_.set_cell_value(download_list, row, second_bar_cell, 100);
        return;
    }
    kit_.set_cell_value(download_list, row, first_bar_cell, percent(video.progress));
    kit_.set_cell_value(download_list, row, second_bar_cell, percent(audio.progress));
    show(row, detail_cell, "音频任务：" + DownloadEngine::state_text(audio));
    show(row, status_cell,
         speed_text(static_cast<std::int64_t>(video.speed) +
                    static_cast<std::int64_t>(audio.speed)));
}

void DownloadList::merge_streams(int row)
{
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    const std::string video = stream_file(task, ".mp4");
    const std::string audio = stream_file(task, ".mp3");
    if (!task.merge) {
        // A stream that is not the size the engine completed is never merged.
        if (!has_size(video, task.first_total) || !has_size(audio, task.second_total)) {
            fail(row, incomplete_text);
            return;
        }
        show(row, detail_cell, "任务状态：正在合成");
        task.merge =
            std::make_unique<MediaMerge>(ffmpeg_, video, audio, task.folder + task.title + ".mp4");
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
        set_phase(row, merged);
        return;
    }
}

void DownloadList::fail(int row, const std::string& detail)
{
    tasks_[static_cast<std::size_t>(row)].merge.reset();
    set_phase(row, merge_failed);
    show(row, detail_cell, detail);
}

void DownloadList::record(int row)
{
    const DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    if (history_) {
        HistoryEntry entry;
        entry.name = task.title;
        entry.picture = kit_.cell_picture(download_list, row, picture_cell);
        entry.type = task.phase;
        const std::string sizes = kit_.cell_text(download_list, row, size_cell);
        const auto slash = sizes.rfind('/');
        entry.size = slash == std::string::npos ? std::string() : sizes.substr(slash + 1);
        entry.date = history_date();
        entry.path = task.folder;
        entry.extension = task.phase == merged ? ".mp4" : ".mp3";
        history_->add_history_entry(entry, true);
    }
    set_phase(row, finished);
}

void DownloadList::remove(int row)
{
    tasks_.erase(tasks_.begin() + row);
    kit_.delete_row(download_list, row);
}

void DownloadList::on_row_button(int row, int cell)
{
    if (row < 0 || row >= static_cast<int>(tasks_.size()))
        return;
    DownloadTask& task = tasks_[static_cast<std::size_t>(row)];
    switch (cell) {
    case delete_button:
        delete_tasks(task);
        task.merge.reset();
        set_phase(row, finished);
        break;
    case open_button:
        show_in_folder(task.folder, app_.tips().tip_on_failure(folder_open_failed_text));
        break;
    case pause_button:
        toggle_pause(task);
        break;
    default:
        break;
    }
}

void DownloadList::delete_tasks(DownloadTask& task)
{
    DownloadEngine& engine = app_.download_engine();
    engine.delete_task(task.first_handle);
    if (task.phase == streams_running || task.phase == merge_pending || task.phase == merge_failed)
        engine.delete_task(task.second_handle);
}

void DownloadList::toggle_pause(DownloadTask& task)
{
    std::vector<int> handles;
    if (task.phase == music_running)
        handles = {task.first_handle};
    else if (task.phase == streams_running || task.phase == merge_pending)
        handles = {task.first_handle, task.second_handle};
    else
        return;
    DownloadEngine& engine = app_.download_engine();
    const int state = engine.query_task(handles.front()).state;
    if (state == state_complete)
        return;
    for (int handle : handles) {
        if (state == state_downloading)
            engine.stop_task(handle, false);
        else
            engine.start_task(handle);
    }
}

void DownloadList::set_phase(int row, int phase)
{
    tasks_[static_cast<std::size_t>(row)].phase = phase;
    show(row, phase_cell, std::to_string(phase));
}

void DownloadList::show(int row, int cell, const std::string& text)
{
    kit_.set_cell_text(download_list, row, cell, text);
}

int DownloadList::row_of(std::uint64_t id) const
{
    for (std::size_t row = 0; row < tasks_.size(); ++row) {
        if (tasks_[row].id == id)
            return static_cast<int>(row);
    }
    return -1;
}

std::string DownloadList::stream_file(const DownloadTask& task, const char* extension) const
{
    return task.folder + "temp/" + task.stem + extension;
}
