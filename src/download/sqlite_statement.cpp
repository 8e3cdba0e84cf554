/*
 * Wraps one SQLite prepared statement. The constructor prepares it against an open connection, the
 * bind calls attach parameters, step runs it, and text and integer read columns of the current
 * row. prepared_ keeps the prepare result, so a statement that was never compiled reports that
 * code from step instead of running.
 */
#include "download/sqlite_statement.h"

#include <sqlite3.h>

// prepared_ starts as SQLITE_MISUSE and statement_ stays null, so a null database makes step
// return that code without calling SQLite.
SqliteStatement::SqliteStatement(sqlite3* db, const std::string& sql) : prepared_(SQLITE_MISUSE)
{
    if (db)
        prepared_ =
            sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr);
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(statement_);
}

void SqliteStatement::bind(int index, const std::string& text)
{
    // SQLITE_STATIC tells SQLite not to copy the bytes, so the string must also stay unchanged
    // until the statement is stepped.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void SqliteStatement::bind_blob(int index, const std::string& bytes)
{
    sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_STATIC);
}

void SqliteStatement::bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(statement_, index, value);
}

int SqliteStatement::step()
{
    // A null statement_ is never handed to sqlite3_step; the stored prepare result stands in for
    // the step's result.
    return statement_ ? sqlite3_step(statement_) : prepared_;
}

std::string SqliteStatement::text(int column) const
{
    // Reading the column as a blob keeps its bytes unconverted, including embedded zero bytes. The
    // size is taken after the pointer, so it measures that same representation. A NULL column
    // gives a null pointer and so an empty string.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

std::int64_t SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}
