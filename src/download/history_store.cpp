#include "download/history_store.h"

#include <sqlite3.h>

namespace {

constexpr const char* create_table_sql =
    "CREATE TABLE Task (id INTEGER PRIMARY KEY, name TEXT(500), icon BLOB, type INTEGER, size "
    "TEXT(100), date TEXT(100), path TEXT(5000), other TEXT(5000))";

// A write waits this long for a read on another connection to end before it fails.
constexpr int busy_wait_ms = 5000;

constexpr const char* select_columns =
    "SELECT id, name, icon, type, size, date, path, other FROM Task ";

// A prepared statement, finalized when it goes out of scope. An invalid statement (a closed
// database or a failed prepare) binds nothing and steps to an error.
class Statement
{
public:
    Statement(sqlite3* db, const std::string& sql)
    {
        if (db)
            sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr);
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
    int step() { return statement_ ? sqlite3_step(statement_) : SQLITE_MISUSE; }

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
};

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
    if (!opened || !prepare_table()) {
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
// database (or not readable) fails here and leaves the store closed.
bool HistoryStore::prepare_table()
{
    Statement exists(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'Task'");
    const int found = exists.step();
    if (found == SQLITE_ROW)
        return true;
    if (found != SQLITE_DONE)
        return false;
    return sqlite3_exec(db_, create_table_sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void HistoryStore::for_each_entry(const std::function<void(const HistoryEntry&)>& visit,
                                  std::int64_t last, std::stop_token stop) const
{
    Statement select(db_, std::string(select_columns) + "WHERE id <= ?1 ORDER BY id");
    select.bind(1, last);
    while (!stop.stop_requested() && select.step() == SQLITE_ROW)
        visit(select.entry());
}

std::int64_t HistoryStore::last_id() const
{
    Statement newest(db_, "SELECT max(id) FROM Task");
    return newest.step() == SQLITE_ROW ? newest.integer(0) : 0;
}

std::vector<HistoryEntry> HistoryStore::entries() const
{
    std::vector<HistoryEntry> entries;
    for_each_entry([&entries](const HistoryEntry& entry) { entries.push_back(entry); });
    return entries;
}

std::optional<std::int64_t> HistoryStore::record(const HistoryEntry& entry)
{
    Statement insert(db_, "INSERT INTO Task (name, icon, type, size, date, path, other) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.bind(1, entry.name);
    insert.bind_blob(2, entry.picture);
    insert.bind(3, std::int64_t{entry.type});
    insert.bind(4, entry.size);
    insert.bind(5, entry.date);
    insert.bind(6, entry.path);
    insert.bind(7, entry.extension);
    if (insert.step() != SQLITE_DONE)
        return std::nullopt;
    return sqlite3_last_insert_rowid(db_);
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
