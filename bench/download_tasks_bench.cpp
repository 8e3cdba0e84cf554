// Restores 1,000 download tasks at start, as the main window does: the records are read from the
// task file on the local work queue and handed to the download list of the real window kit
// (offscreen), which draws a row for each and gives its unfinished downloads to the engine (here
// one that did not start, so no transfer runs). Prints the times and the ratio to a bare sqlite3
// SELECT of the same columns.
#include "app/windows/program_windows.h"
#include "download/download_engine.h"
#include "download/download_list.h"
#include "download/download_task_journal.h"
#include "download/download_task_store.h"
#include "kit/qt/qt_ui_kit.h"
#include "offscreen_application.h"
#include "services/tips.h"
#include "services/workers.h"

#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sqlite3.h>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int task_count = 1000;
constexpr int runs = 3;
constexpr const char* list = "列表框_下载列表";

// The task file of a long queue: video parts and music, unfinished, each with its row picture,
// into folders of `data_dir` that are there (a download whose folder is gone fails instead).
void fill_tasks(const std::string& file, const fs::path& data_dir)
{
    const std::string video_folder = (data_dir / "Video" / "某个视频标题").string() + "/";
    const std::string music_folder = (data_dir / "Music").string() + "/";
    fs::create_directories(video_folder);
    fs::create_directories(music_folder);
    DownloadTaskStore store(file);
    const std::string cover(6000, 'c');
    for (int i = 0; i < task_count; ++i) {
        const bool video = i % 3 != 0;
        DownloadRecord record;
        record.id = static_cast<std::uint64_t>(i + 1);
        record.kind = video ? DownloadKind::Video : DownloadKind::Music;
        record.shown_title = (video ? "P1_第" : "洛天依 - 歌曲 ") + std::to_string(i);
        record.title = record.shown_title;
        record.folder = video ? video_folder : music_folder;
        record.stem = video ? std::to_string(146044693 + i) : "";
        record.first_url =
            "https://upos-sz-mirror.example.com/upgcxcode/" + std::to_string(i) +
            "-1-30080.m4s?e=ig8euxZM2rNcNbdlhoNvNC8BqJIzNbfqXBvEqxTEto8BTrNvN0GvT90W5JZ"
            "MkX_YN0MvXg8gNEV4NC8xNEV4N03eN0B5tZlqNxTEto8BTrNvNeZVuJ10Kj_g2UB02J0mN0B5"
            "tZlqNCNEto8BTrNvNC7MTX502C8f2jmMQJ6mqF2fka1mqx6gqj0eN0B599M=&deadline=1";
        record.second_url = video ? record.first_url + "&audio=1" : "";
        record.picture = cover;
        record.phase = video ? DownloadPhase::StreamsRunning : DownloadPhase::MusicRunning;
        record.first_total = 1 << 20;
        store.save(record);
    }
}

// The peer: every column of every record read into strings with plain SQLite.
std::size_t bare_select(const std::string& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM DownloadTask ORDER BY id", -1, &select, nullptr);
    std::size_t bytes = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(select); ++column) {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(select, column));
            const std::string value(data ? data : "",
                                    static_cast<std::size_t>(sqlite3_column_bytes(select, column)));
            bytes += value.size();
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return bytes;
}

double seconds_of(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    OffscreenApplication application(argc, argv);
    std::string pattern = (fs::temp_directory_path() / "tarnel-tasks-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    const fs::path run_dir = pattern;
    const std::string file = download_task_file(run_dir.string() + "/");
    fill_tasks(file, run_dir / "Data");

    std::size_t checksum = 0;
    double select = 1e9;
    for (int run = 0; run < runs; ++run)
        select = std::min(select, seconds_of([&] { checksum += bare_select(file); }));

    double restore = 1e9;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        QtUiKit kit(program_window_forms());
        Workers workers;
        kit.load_window("Tarnel");
        kit.process_events();
        Tips tips(kit, run_dir.string() + "/");
        DownloadEngine engine((run_dir / "no-engine.so").string());
        DownloadTaskJournal journal(kit, workers, file);
        DownloadList downloads(kit, tips, engine, run_dir.string() + "/", run_dir.string(), "",
                               nullptr, &journal);
        bool restored = false;
        restore = std::min(restore, seconds_of([&] {
                               journal.load([&](std::vector<DownloadRecord> records) {
                                   downloads.restore(std::move(records), true);
                                   restored = true;
                               });
                               while (!restored)
                                   QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                           }));
        rows = kit.icon_list(list).row_count();
    }
    fs::remove_all(run_dir);
    if (rows != task_count) {
        std::printf("download list shows %d rows instead of %d\n", rows, task_count);
        return 1;
    }
    std::printf("download tasks: %d (checksum %zu)\n", task_count, checksum);
    std::printf("sqlite3 bare SELECT:                 %8.1f ms\n", select * 1000);
    std::printf("restore into the download list:      %8.1f ms\n", restore * 1000);
    std::printf("ratio restore_1000 tarnel/sqlite_select %.2f\n", restore / select);
    return 0;
}
