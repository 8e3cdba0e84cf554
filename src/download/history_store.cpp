#include "download/history_store.h"

#include "download/sqlite_statement.h"

#include <filesystem>
#include <sqlite3.h>
#include <system_error>

namespace {

constexpr const char* create_table_sql =
    "CREATE TABLE Task (id INTEGER PRIMARY KEY, name TEXT(500), icon BLOB, type INTEGER, size "
    "TEXT(100), date TEXT(100), path TEXT(5000), other TEXT(5000))";

// A statement waits this long for a lock another connection holds before it reports the file
// busy; the program's own opening and recording then try again.
constexpr int busy_wait_ms = 1000;

constexpr const char* select_columns =
    "SELECT id, name, icon, type, size, date, path, other FROM Task ";

HistoryEntry entry_of(const SqliteStatement& row)
{
    HistoryEntry entry;
    entry.id = row.integer(0);
    entry.name = row.text(1);
    entry.picture = row.text(2);
    entry.type = static_cast<int>(row.integer(3));
    entry.size = row.text(4);
    entry.date = row.text(5);
    entry.path = row.text(6);
    entry.extension = row.text(7);
    return entry;
}

bool is_busy(int code)
{
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// What a failed first read of the file says about it.
HistoryOpening opening_after(int code)
{
    if (is_busy(code))
        return HistoryOpening::Busy;
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
        return HistoryOpening::Corrupt;
    return HistoryOpening::Failed;
}

std::string file_time_text(std::time_t moment)
{
    std::tm local{};
    localtime_r(&moment, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// SQLite's files beside the database: a journal left by a write that did not end belongs to this
// file only, and would be played into a new database of the same name.
constexpr const char* companion_suffixes[] = {"-journal", "-wal", "-shm"};

bool exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// "<file>.corrupt-<time>", with a number added while that name is taken.
std::string free_aside_name(const std::string& file, std::time_t now)
{
    const std::string base = file + ".corrupt-" + file_time_text(now);
    std::string name = base;
    for (int number = 2; exists(name) || exists(name + "-journal"); ++number)
        name = base + "-" + std::to_string(number);
    return name;
}

} // namespace

std::string history_date_text(std::time_t moment)
{
    std::tm local{};
    localtime_r(&moment, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}

HistoryStore::HistoryStore(const std::string& file)
{
    const bool opened =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK;
    if (opened)
        sqlite3_busy_timeout(db_, busy_wait_ms);
    opening_ = opened ? prepare_table() : HistoryOpening::Failed;
    if (opening_ != HistoryOpening::Opened) {
        // sqlite3_open_v2 hands out a handle even when it fails; it must still be closed.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

HistoryStore::~HistoryStore()
{
    sqlite3_close_v2(db_);
}

// Creates the table when missing. Also the first read of the file, so a file that is not a
// database (or is damaged at its start, locked or not readable) fails here and leaves the store
// closed.
HistoryOpening HistoryStore::prepare_table()
{
    SqliteStatement exists(db_,
                           "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'Task'");
    const int found = exists.step();
    if (found == SQLITE_ROW)
        return HistoryOpening::Opened;
    if (found != SQLITE_DONE)
        return opening_after(found);
    SqliteStatement create(db_, create_table_sql);
    const int created = create.step();
    return created == SQLITE_DONE ? HistoryOpening::Opened : opening_after(created);
}

void HistoryStore::for_each_entry(const std::function<void(const HistoryEntry&)>& visit,
                                  std::stop_token stop) const
{
    SqliteStatement select(db_, std::string(select_columns) + "ORDER BY id");
    int stepped = SQLITE_ROW;
    while (!stop.stop_requested() && (stepped = select.step()) == SQLITE_ROW)
        visit(entry_of(select));
    damaged_ = damaged_ || opening_after(stepped) == HistoryOpening::Corrupt;
}

std::vector<HistoryEntry> HistoryStore::entries() const
{
    std::vector<HistoryEntry> entries;
    for_each_entry([&entries](const HistoryEntry& entry) { entries.push_back(entry); });
    return entries;
}

std::optional<std::int64_t> HistoryStore::record(const HistoryEntry& entry, std::stop_token give_up)
{
    for (;;) {
        SqliteStatement insert(db_, "INSERT INTO Task (name, icon, type, size, date, path, other) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        insert.bind(1, entry.name);
        insert.bind_blob(2, entry.picture);
        insert.bind(3, std::int64_t{entry.type});
        insert.bind(4, entry.size);
        insert.bind(5, entry.date);
        insert.bind(6, entry.path);
        insert.bind(7, entry.extension);
        const int inserted = insert.step();
        if (inserted == SQLITE_DONE)
            return sqlite3_last_insert_rowid(db_);
        if (!is_busy(inserted) || !give_up.stop_possible() || give_up.stop_requested())
            return std::nullopt;
    }
}

std::optional<HistoryEntry> HistoryStore::find(const std::string& name,
                                               const std::string& date) const
{
    SqliteStatement select(db_, std::string(select_columns) +
                                    "WHERE name = ?1 AND date = ?2 ORDER BY id LIMIT 1");
    select.bind(1, name);
    select.bind(2, date);
    if (select.step() != SQLITE_ROW)
        return std::nullopt;
    return entry_of(select);
}

bool HistoryStore::remove(std::int64_t id)
{
    SqliteStatement erase(db_, "DELETE FROM Task WHERE id = ?1");
    erase.bind(1, id);
    return erase.step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

OpenedHistory open_history(const std::string& file, std::time_t now, std::stop_token give_up,
                           const std::function<void(HistoryStore& store)>& read)
{
    OpenedHistory opened{std::make_unique<HistoryStore>(file), {}};
    // Each attempt has waited a while inside SQLite before it reports the file busy.
    while (opened.store->opening() == HistoryOpening::Busy && !give_up.stop_requested())
        opened.store = std::make_unique<HistoryStore>(file);
    if (opened.store->opening() != HistoryOpening::Corrupt) {
        read(*opened.store);
        if (!opened.store->damaged())
            return opened;
    }
    opened.store.reset();
    opened.set_aside = set_aside_history(file, now);
    opened.store = std::make_unique<HistoryStore>(file);
    read(*opened.store);
    return opened;
}

std::string set_aside_history(const std::string& file, std::time_t now)
{
    const std::string aside = free_aside_name(file, now);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error)
        return {};
    for (const char* suffix : companion_suffixes) {
        if (exists(file + suffix))
            std::filesystem::rename(file + suffix, aside + suffix, error);
    }
    return aside;
}
