/*
 * Keeps download records in one SQLite table, one row per record keyed by its id. The constructor
 * opens the file, sets WAL mode, creates the table and adds the later columns; records(), save()
 * and remove() each build one statement on that connection. The select and the insert share one
 * column list, so record_of's 0-based indexes and save's 1-based parameters must follow its order.
 * Backup address lists are stored as one text with one address a line, and read_download_tasks
 * reads a file only when it already exists.
 */
#include "download/download_task_store.h"

#include "download/sqlite_statement.h"

#include <algorithm>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>

namespace {

// IF NOT EXISTS lets every opening run this: an existing table and its rows are kept as they are.
constexpr const char* create_table_sql =
    "CREATE TABLE IF NOT EXISTS DownloadTask (id INTEGER PRIMARY KEY, kind INTEGER, "
    "shown_title TEXT, title TEXT, folder TEXT, stem TEXT, first_url TEXT, second_url TEXT, "
    "video_id TEXT, cid TEXT, video_quality TEXT, audio_quality TEXT, picture BLOB, "
    "phase INTEGER, first_total INTEGER, second_total INTEGER, failure TEXT, codec TEXT, "
    "first_backups TEXT, second_backups TEXT)";

// Columns a task file of an earlier version lacks, added when it is opened; adding one that is
// there already fails harmlessly. Rows written before read them as empty.
constexpr const char* added_columns[] = {
    "ALTER TABLE DownloadTask ADD COLUMN codec TEXT",
    "ALTER TABLE DownloadTask ADD COLUMN first_backups TEXT",
    "ALTER TABLE DownloadTask ADD COLUMN second_backups TEXT",
};

// Order matters: record_of reads column n at index n and save binds it as ?n+1; codec, for
// example, is index 17 and ?18.
constexpr const char* columns =
    "id, kind, shown_title, title, folder, stem, first_url, second_url, video_id, cid, "
    "video_quality, audio_quality, picture, phase, first_total, second_total, failure, codec, "
    "first_backups, second_backups";

// A statement waits this long for a lock another connection holds.
constexpr int busy_wait_ms = 1000;

bool run(sqlite3* db, const char* sql)
{
    SqliteStatement statement(db, sql);
    const int stepped = statement.step();
    return stepped == SQLITE_DONE || stepped == SQLITE_ROW;
}

// Addresses are kept one a line: an address holds no line break.
std::string joined_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

// Empty pieces are skipped, so "a\n\nb" gives {"a", "b"}, "a\n" gives {"a"}, and an empty text
// gives no lines.
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start)
            lines.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return lines;
}

// `previous`: the picture of the record read before, whose bytes a record of the same picture
// shares.
DownloadRecord record_of(const SqliteStatement& row, const PictureBytes& previous)
{
    DownloadRecord record;
    record.id = static_cast<std::uint64_t>(row.integer(0));
    record.kind = static_cast<DownloadKind>(row.integer(1));
    record.shown_title = row.text(2);
    record.title = row.text(3);
    record.folder = row.text(4);
    record.stem = row.text(5);
    record.first_url = row.text(6);
    record.second_url = row.text(7);
    // Columns 8 to 11 and 17 fill source; codec comes from 17, after failure, following its place
    // in columns.
    record.source = {row.text(8), row.text(9), row.text(10), row.text(11), row.text(17)};
    std::string picture = row.text(12);
    // A row whose picture bytes equal the previous record's reuses that PictureBytes; the first
    // row compares with an empty PictureBytes.
    record.picture = picture == previous.bytes() ? previous : PictureBytes(std::move(picture));
    record.phase = static_cast<DownloadPhase>(row.integer(13));
    record.first_total = row.integer(14);
    record.second_total = row.integer(15);
    record.failure = row.text(16);
    record.first_backups = split_lines(row.text(18));
    record.second_backups = split_lines(row.text(19));
    return record;
}

} // namespace

// config_dir is joined as given, so "cfg/" yields "cfg/DownloadTasks.db".
std::string download_task_file(const std::string& config_dir)
{
    return config_dir + "DownloadTasks.db";
}

DownloadTaskStore::DownloadTaskStore(const std::string& file)
{
    const bool opened =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK;
    if (opened)
        sqlite3_busy_timeout(db_, busy_wait_ms);
    if (!opened || !run(db_, "PRAGMA journal_mode=WAL") || !run(db_, "PRAGMA synchronous=NORMAL") ||
        !run(db_, create_table_sql)) {
        // sqlite3_open_v2 hands out a handle even when it fails; it must still be closed.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return;
    }
    // Runs only once the table exists; the results are not checked.
    for (const char* added : added_columns)
        run(db_, added);
}

DownloadTaskStore::~DownloadTaskStore()
{
    sqlite3_close_v2(db_);
}

std::vector<DownloadRecord> DownloadTaskStore::records() const
{
    std::vector<DownloadRecord> records;
    // Sized once: a long list is not moved over and over as it grows.
    SqliteStatement count(db_, "SELECT COUNT(*) FROM DownloadTask");
    // When the count cannot be read nothing is reserved, and the select still runs.
    if (count.step() == SQLITE_ROW)
        records.reserve(static_cast<std::size_t>(count.integer(0)));
    SqliteStatement select(db_,
                           std::string("SELECT ") + columns + " FROM DownloadTask ORDER BY id");
    // Rows come in id order; each record gets the record before it to compare pictures with, the
    // first an empty one.
    while (select.step() == SQLITE_ROW)
        records.push_back(
            record_of(select, records.empty() ? PictureBytes() : records.back().picture));
    return records;
}

bool DownloadTaskStore::save(const DownloadRecord& record)
{
    // INSERT OR REPLACE on the primary key id: saving a record again overwrites its whole row,
    // every column rebound.
    SqliteStatement insert(db_, std::string("INSERT OR REPLACE INTO DownloadTask (") + columns +
                                    ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
                                    "?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20)");
    insert.bind(1, static_cast<std::int64_t>(record.id));
    insert.bind(2, static_cast<std::int64_t>(record.kind));
    insert.bind(3, record.shown_title);
    insert.bind(4, record.title);
    insert.bind(5, record.folder);
    insert.bind(6, record.stem);
    insert.bind(7, record.first_url);
    insert.bind(8, record.second_url);
    insert.bind(9, record.source.video_id);
    insert.bind(10, record.source.cid);
    insert.bind(11, record.source.video_quality);
    insert.bind(12, record.source.audio_quality);
    insert.bind_blob(13, record.picture.bytes());
    insert.bind(14, static_cast<std::int64_t>(record.phase));
    insert.bind(15, record.first_total);
    insert.bind(16, record.second_total);
    insert.bind(17, record.failure);
    insert.bind(18, record.source.codec);
    // The statement reads bound texts when it steps: they live until then.
    const std::string first_backups = joined_lines(record.first_backups);
    const std::string second_backups = joined_lines(record.second_backups);
    insert.bind(19, first_backups);
    insert.bind(20, second_backups);
    // Only SQLITE_DONE means the row was written.
    return insert.step() == SQLITE_DONE;
}

bool DownloadTaskStore::remove(std::uint64_t id)
{
    SqliteStatement erase(db_, "DELETE FROM DownloadTask WHERE id = ?1");
    erase.bind(1, static_cast<std::int64_t>(id));
    // True once the statement ran, even when no row had this id.
    return erase.step() == SQLITE_DONE;
}

std::vector<DownloadRecord> read_download_tasks(const std::string& file)
{
    std::error_code error;
    // An error while checking counts as absent: nothing is read and no file is created.
    if (!std::filesystem::exists(file, error))
        return {};
    // The store lives only for this read and closes when the records are returned.
    return DownloadTaskStore(file).records();
}
