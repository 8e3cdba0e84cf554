// Lists 100,000 download-history entries at start, as the main window does: the entries are read
// from the SQLite store and put into the history list of the real window kit (offscreen), then the
// list is drawn once. Prints the times, and the ratio of our read and of the whole listing to a
// bare sqlite3 SELECT of the same columns.
#include "app/windows/program_windows.h"
#include "download/history_list.h"
#include "download/history_store.h"
#include "kit/qt/qt_ui_kit.h"
#include "services/tips.h"
#include "services/workers.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sqlite3.h>
#include <string>

namespace {

namespace fs = std::filesystem;

// The count every run builds, and the number of rows the list must show at the end, or main prints
// a mismatch and returns 1.
constexpr int entry_count = 100000;
// Each timed step keeps the shortest of this many runs.
constexpr int runs = 3;
// The object name of the history tree view, used both to reach its rows through the kit and to
// find the widget with findChild.
constexpr const char* list = "列表框_历史任务";

// Fills a side × side square with the colour, outlines a circle inside it, and returns the image
// encoded in the given format as bytes.
std::string picture(int side, const char* format, QColor color)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(color);
    // The temporary painter is destroyed at the end of this statement, so drawing has ended before
    // the image is saved.
    QPainter(&image).drawEllipse(2, 2, side - 4, side - 4);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

void write_file(const fs::path& file, const std::string& bytes)
{
    // Creates the missing folders, such as "History list", before the file is written.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// The history database of a long-used program: finished music and video downloads, each with
// its 100 × 100 row picture, recorded in one transaction.
void fill_database(const std::string& file)
{
    {
        // The store is opened and closed in its own scope so the file exists as the store sets it
        // up, and the store is closed before the raw connection below writes to it.
        HistoryStore create(file);
    }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // Without this BEGIN and the COMMIT below, each of the 100,000 inserts would commit on its
    // own.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Task (name, icon, type, size, date, path, other) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                       -1, &insert, nullptr);
    // One cover is encoded once and bound to every row.
    const std::string cover = picture(100, "JPG", QColor(0x33, 0x66, 0x99));
    for (int i = 0; i < entry_count; ++i) {
        // Every third entry (i = 0, 3, 6, …) is a video of type 3 ending in .mp4; the rest are
        // music of type 4 ending in .mp3.
        const bool video = i % 3 == 0;
        const std::string name =
            (video ? "P1_第" + std::to_string(i) + "集" : "洛天依 - 歌曲 " + std::to_string(i));
        // Example: i = 25 gives 25 % 20 = 5 and 25 % 50 = 25, so the date is "2021/09/15
        // 10:35:35".
        const std::string date = "2021/09/" + std::to_string(10 + i % 20) +
                                 " 10:" + std::to_string(10 + i % 50) + ":" +
                                 std::to_string(10 + i % 50);
        const std::string path =
            video ? "/home/user/Tarnel/Data/Video/某个视频标题/" : "/home/user/Tarnel/Data/Music/";
        // SQLITE_STATIC makes SQLite use these bytes without copying them; name, date and path
        // stay alive until sqlite3_step below has run.
        sqlite3_bind_text(insert, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_bind_blob(insert, 2, cover.data(), static_cast<int>(cover.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 3, video ? 3 : 4);
        sqlite3_bind_text(insert, 4, "12.5 MB", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, date.data(), static_cast<int>(date.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, path.data(), static_cast<int>(path.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 7, video ? ".mp4" : ".mp3", -1, SQLITE_STATIC);
        sqlite3_step(insert);
        // Reset lets the same prepared statement run again; the next pass replaces every binding.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The peer: every column of every record read into strings with plain SQLite.
std::size_t bare_select(const std::string& file)
{
    sqlite3* db = nullptr;
    // Opens the existing file without the create flag.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT id, name, icon, type, size, date, path, other FROM Task ORDER BY id",
                       -1, &select, nullptr);
    std::size_t bytes = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        // Columns 1 to 7 are copied into strings as raw bytes, so text and picture data are both
        // copied, like a reader that keeps them.
        for (int column = 1; column < 8; ++column) {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(select, column));
            const std::string value(data ? data : "",
                                    static_cast<std::size_t>(sqlite3_column_bytes(select, column)));
            bytes += value.size();
        }
        // Adds 1 for each row whose id is positive, so the id column is read too.
        bytes += static_cast<std::size_t>(sqlite3_column_int64(select, 0) > 0);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    // The byte count goes into the checksum that main prints, so the reads have a visible result.
    return bytes;
}

double best_seconds(const std::function<void()>& work)
{
    // Starts far above any real time, so the first run always replaces it.
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Times a single run; the listing loop in main builds a new window for each run and keeps the
// minimum itself.
double seconds_of(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The main window with its history page showing; the history list sets up its own columns.
void prepare_window(QtUiKit& kit)
{
    // The pages are switched and events processed before the history list exists, so it is built
    // into a window that already shows.
    kit.load_window("Tarnel");
    kit.tabs("选择夹_页面").set_current_page(4);
    kit.tabs("选择夹_下载项目").set_current_page(1);
    kit.process_events();
}

} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QApplication is constructed, so this must come before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    // mkdtemp overwrites the XXXXXX in place, so pattern then holds the created directory's name.
    std::string pattern = (fs::temp_directory_path() / "tarnel-history-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    const fs::path run_dir = pattern;
    const std::string icon_dir = (run_dir / "Icon").string() + "/";
    // icon_dir ends in "/", the form passed to Tips and HistoryList, which get the folder holding
    // these two icons.
    write_file(icon_dir + "History list/Opne.png", picture(20, "PNG", Qt::white));
    write_file(icon_dir + "History list/Delete.png", picture(20, "PNG", Qt::red));
    const std::string database = (run_dir / "HistoricalTask.db").string();
    fill_database(database);

    std::size_t checksum = 0;
    const double select = best_seconds([&] { checksum += bare_select(database); });
    // The timed work includes opening the store on each run, not just reading entries.
    const double read = best_seconds([&] {
        HistoryStore store(database);
        store.for_each_entry([&checksum](const HistoryEntry& entry) {
            checksum += entry.name.size() + entry.picture.size();
        });
    });

    double fill = 1e9;
    double first_paint = 1e9;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        // A fresh kit, workers and window on each run, so every run fills an empty list.
        QtUiKit kit(program_window_forms());
        Workers workers;
        prepare_window(kit);
        Tips tips(kit, icon_dir);
        std::unique_ptr<HistoryList> history;
        // The entries are read on a worker; the list is filled when they are handed over.
        fill = std::min(fill, seconds_of([&] {
                            history = std::make_unique<HistoryList>(kit, tips, workers,
                                                                    run_dir.string(), icon_dir);
                            // WaitForMoreEvents blocks until an event arrives, so the loop does
                            // not spin while the worker reads.
                            while (!history->listed())
                                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
                        }));
        // Only the last run's row count is checked after the loop.
        rows = kit.row_list(list).row_count();
        QTreeView* tree = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!tree)
                tree = window->findChild<QTreeView*>(list);
        }
        // process_events delivers pending layout and paint events, and grab renders the whole tree
        // into a pixmap, forcing a full draw even offscreen.
        first_paint = std::min(first_paint, seconds_of([&] {
                                   kit.process_events();
                                   if (tree)
                                       tree->grab();
                               }));
    }
    // The directory is removed before the row check, so a failed run leaves nothing behind.
    fs::remove_all(run_dir);
    if (rows != entry_count) {
        std::printf("history list shows %d rows instead of %d\n", rows, entry_count);
        return 1;
    }

    // The whole listing is the fill plus the first draw, compared below with the bare SELECT.
    const double total = fill + first_paint;
    std::printf("history entries: %d (checksum %zu)\n", entry_count, checksum);
    std::printf("sqlite3 bare SELECT:                 %8.1f ms\n", select * 1000);
    std::printf("HistoryStore::for_each_entry:        %8.1f ms\n", read * 1000);
    std::printf("HistoryList at start (open + fill):  %8.1f ms\n", fill * 1000);
    std::printf("first paint of the list:             %8.1f ms\n", first_paint * 1000);
    std::printf("ratio history_read_100k tarnel/sqlite_select %.2f\n", read / select);
    std::printf("ratio history_list_100k tarnel/sqlite_select %.2f\n", total / select);
    return 0;
}
