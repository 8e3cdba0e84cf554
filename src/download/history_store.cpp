#include "download/history_store.h"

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

// A prepared statement, finalized when it goes out of scope. An invalid statement (a closed
// database or a failed prepare) binds nothing and steps to the error that made it invalid.
class Statement
{
public:
    Statement(sqlite3* db, const std::string& sql)
    {
        if (db)
            prepared_ = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()),
                                           &statement_, nullptr);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const std::string& text)
    {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC);
    }
    void bind_blob(int index, const std::string& bytes)
    {
        // A zero-length blob is still a blob (a null pointer would store NULL).
        sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_STATIC);
    }
    void bind(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return statement_ ? sqlite3_step(statement_) : prepared_; }

    std::string text(int column) const
    {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
        const int size = sqlite3_column_bytes(statement_, column);
        return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }

    HistoryEntry entry() const
    {
        HistoryEntry entry;
        entry.id = integer(0);
        entry.name = text(1);
        entry.picture = text(2);
        entry.type = static_cast<int>(integer(3));
        entry.size = text(4);
        entry.date = text(5);
        entry.path = text(6);
        entry.extension = text(7);
        return entry;
    }

private:
    sqlite3_stmt* statement_ = nullptr;
    int prepared_ = SQLITE_MISUSE;
};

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
    Statement exists(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'Task'");
    const int found = exists.step();
    if (found == SQLITE_ROW)
        return HistoryOpening::Opened;
    if (found != SQLITE_DONE)
        return opening_after(found);
    Statement create(db_, create_table_sql);
    const int created = create.step();
    return created == SQLITE_DONE ? HistoryOpening::Opened : opening_after(created);
}

void HistoryStore::for_each_entry(const std::function<void(const HistoryEntry&)>& visit,
                                  std::stop_token stop) const
{
    Statement select(db_, std::string(select_columns) + "ORDER BY id");
    int stepped = SQLITE_ROW;
    while (!stop.stop_requested() && (stepped = select.step()) == SQLITE_ROW)
        visit(select.entry());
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
        Statement insert(db_, "INSERT INTO Task (name, icon, type, size, date, path, other) "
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
    Statement select(db_, std::string(select_columns) +
                              "WHERE name = ?1 AND date = ?2 ORDER BY id LIMIT 1");
    select.bind(1, name);
    select.bind(2, date);
    if (select.step() != SQLITE_ROW)
        return std::nullopt;
    return select.entry();
}

bool HistoryStore::remove(std::int64_t id)
{
    Statement erase(db_, "DELETE FROM Task WHERE id = ?1");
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
