#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// A prepared SQLite statement, finalized when it goes out of scope. Values are bound as
// parameters, so any text is stored and found as it is. An invalid statement (a closed database
// or a failed prepare) binds nothing and steps to the error that made it invalid.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3* db, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // The text must outlive the statement's steps.
    void bind(int index, const std::string& text);
    // A zero-length blob is still a blob, not NULL.
    void bind_blob(int index, const std::string& bytes);
    void bind(int index, std::int64_t value);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();

    std::string text(int column) const;
    std::int64_t integer(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    int prepared_;
};
