/*
 * Tests HistoryStore directly against files in a temporary folder, checking the results both
 * through the store and through plain SQLite queries on the same file. They cover the table the
 * first open creates, round-tripping entries in record order, and names with quotes. They also
 * cover which entry find() picks among duplicates, and how opens that fail are told apart as
 * Failed, Corrupt or Busy. Further tests cover setting a damaged file and its journal aside under
 * a dated name, a read-only file, and the date text of a moment.
 */
#include "download/history_store.h"
#include "history_files.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Type 3 gets the .mp4 extension, any other type .mp3.
HistoryEntry make_entry(const std::string& name, const std::string& date, int type = 4)
{
    HistoryEntry entry;
    entry.name = name;
    // The explicit length keeps the embedded zero bytes, so the round trip shows the picture is
    // stored as bytes and not cut at the first zero.
    entry.picture = std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11);
    entry.type = type;
    entry.size = "12.5 MB";
    entry.date = date;
    entry.path = "/home/user/Tarnel/Data/Music/";
    entry.extension = type == 3 ? ".mp4" : ".mp3";
    return entry;
}

// Compares every field but id, which the store assigns.
void expect_same(const HistoryEntry& got, const HistoryEntry& want, const std::string& what)
{
    EXPECT_EQ(got.name, want.name) << what;
    EXPECT_EQ(got.picture, want.picture) << what;
    EXPECT_EQ(got.type, want.type) << what;
    EXPECT_EQ(got.size, want.size) << what;
    EXPECT_EQ(got.date, want.date) << what;
    EXPECT_EQ(got.path, want.path) << what;
    EXPECT_EQ(got.extension, want.extension) << what;
}

// Runs a query on the file with plain SQLite and returns the first column of every row.
std::vector<std::string> query(const std::filesystem::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    std::vector<std::string> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement, 0);
        // A NULL column becomes an empty string, so the vector has one item per row either way.
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

} // namespace

TEST(HistoryStore, FirstOpenCreatesTheTaskTableWithItsExactStatement)
{
    TempDir dir;
    const auto file = dir / "HistoricalTask.db";
    {
        HistoryStore store(file.string());
        EXPECT_TRUE(store.is_open());
        EXPECT_TRUE(store.entries().empty());
    }
    // The exact statement is checked; the extension is kept in the column named other, as the
    // query at 705 shows.
    EXPECT_EQ(query(file, "SELECT sql FROM sqlite_master"),
              std::vector<std::string>{
                  "CREATE TABLE Task (id INTEGER PRIMARY KEY, name TEXT(500), icon BLOB, type "
                  "INTEGER, size TEXT(100), date TEXT(100), path TEXT(5000), other TEXT(5000))"});
    // Opening an existing file keeps its table and adds nothing.
    HistoryStore again(file.string());
    EXPECT_TRUE(again.is_open());
    // One row in sqlite_master: only the Task table, with no duplicate made by reopening.
    EXPECT_EQ(query(file, "SELECT count(*) FROM sqlite_master"), std::vector<std::string>{"1"});
}

TEST(HistoryStore, RecordedEntriesComeBackInRecordOrderAfterReopening)
{
    TempDir dir;
    const auto file = (dir / "HistoricalTask.db").string();
    std::vector<HistoryEntry> recorded = {
        make_entry("洛天依 - 普通DISCO", "2021/09/01 10:00:00"),
        make_entry("P1_第一集", "2021/09/01 10:00:05", 3),
        make_entry("", "2021/09/01 10:00:06"),
    };
    // An empty picture checks that a row without one still reads back.
    recorded[2].picture.clear(); // a row without a picture
    std::vector<std::int64_t> ids;
    {
        HistoryStore store(file);
        for (const auto& entry : recorded) {
            const auto id = store.record(entry);
            ASSERT_TRUE(id.has_value()) << entry.name;
            ids.push_back(*id);
        }
    }
    HistoryStore store(file);
    const auto listed = store.entries();
    ASSERT_EQ(listed.size(), recorded.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        expect_same(listed[i], recorded[i], "entry " + std::to_string(i));
        // Ids read back equal the ids record() returned, in the same order.
        EXPECT_EQ(listed[i].id, ids[i]) << "entry " << i;
    }
    // The columns hold the values as the table describes them.
    EXPECT_EQ(query(file, "SELECT name || '|' || type || '|' || other FROM Task ORDER BY id")[1],
              "P1_第一集|3|.mp4");
}

TEST(HistoryStore, NamesAndDatesWithQuotesAreFoundAndDeleted)
{
    TempDir dir;
    HistoryStore store((dir / "HistoricalTask.db").string());
    // Names with quotes, SQL text, backslashes and backticks; the date also ends in a quote, so
    // both lookup keys are tested.
    const std::vector<std::string> names = {"It's mine", "say \"hi\"", "a'); DROP TABLE Task; --",
                                            "''", "back\\slash `tick`"};
    for (const auto& name : names)
        ASSERT_TRUE(store.record(make_entry(name, "2021/09/01 10:00:00'")).has_value()) << name;

    for (const auto& name : names) {
        const auto found = store.find(name, "2021/09/01 10:00:00'");
        ASSERT_TRUE(found.has_value()) << name;
        EXPECT_EQ(found->name, name);
        EXPECT_TRUE(store.remove(found->id)) << name;
        EXPECT_FALSE(store.find(name, "2021/09/01 10:00:00'").has_value()) << name;
    }
    EXPECT_TRUE(store.entries().empty());
}

TEST(HistoryStore, FindTakesTheFirstOfEntriesWithTheSameNameAndDate)
{
    TempDir dir;
    HistoryStore store((dir / "HistoricalTask.db").string());
    auto first = make_entry("same", "2021/09/01 10:00:00");
    auto second = first;
    second.path = "/elsewhere/";
    const auto first_id = store.record(first);
    store.record(make_entry("same", "2021/09/01 10:00:01"));
    store.record(second);

    const auto found = store.find("same", "2021/09/01 10:00:00");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->id, first_id);
    EXPECT_EQ(found->path, first.path);
    EXPECT_FALSE(store.find("same", "2021/09/01 10:00:02").has_value());
    // Matching is case sensitive: "Same" finds nothing.
    EXPECT_FALSE(store.find("Same", "2021/09/01 10:00:00").has_value());

    EXPECT_TRUE(store.remove(*first_id));
    // remove() is false when no row has the id.
    EXPECT_FALSE(store.remove(*first_id)); // already gone
    // With the first removed, find() gives the next match in record order, skipping the one with
    // another date.
    EXPECT_EQ(store.find("same", "2021/09/01 10:00:00")->path, "/elsewhere/");
}

TEST(HistoryStore, AFileThatCannotBeOpenedLeavesTheStoreClosedAndHarmless)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "folder.db");
    std::ofstream(dir / "garbage.db", std::ios::binary)
        << std::string(4096, 'x') << "this is not an SQLite database";
    const std::string locked = (dir / "locked.db").string();
    HistoryStore(locked).record(make_entry("x", "d"));
    const ExclusiveLock lock(locked);
    ASSERT_TRUE(lock.locked());
    struct Case
    {
        const char* what;
        std::filesystem::path file;
        HistoryOpening opening;
    };
    // A directory or a missing folder is Failed, garbage is Corrupt, and a locked file is Busy;
    // every case then answers empty or false.
    const Case cases[] = {
        {"a directory", dir / "folder.db", HistoryOpening::Failed},
        {"not a database", dir / "garbage.db", HistoryOpening::Corrupt},
        {"a folder that does not exist", dir / "missing" / "HistoricalTask.db",
         HistoryOpening::Failed},
        {"locked by another connection", locked, HistoryOpening::Busy},
    };
    for (const auto& c : cases) {
        HistoryStore store(c.file.string());
        EXPECT_FALSE(store.is_open()) << c.what;
        EXPECT_EQ(store.opening(), c.opening) << c.what;
        EXPECT_TRUE(store.entries().empty()) << c.what;
        EXPECT_FALSE(store.record(make_entry("x", "d")).has_value()) << c.what;
        EXPECT_FALSE(store.find("x", "d").has_value()) << c.what;
        EXPECT_FALSE(store.remove(1)) << c.what;
    }
    // Failed opens change nothing on disk: the folder stays and the missing folder is not created.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.db"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

namespace {

std::time_t local_moment(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A value of -1 lets mktime decide whether daylight saving applies, so the fields read as
    // plain local time.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

} // namespace

TEST(HistoryStore, ACorruptFileIsSetAsideWithItsJournalUnderANameWithTheDate)
{
    TempDir dir;
    const std::string file = (dir / "HistoricalTask.db").string();
    const std::time_t moment = local_moment(2024, 3, 9, 23, 43, 34);
    // The name holds the local date and time as YYYYMMDD-HHMMSS after ".corrupt-".
    const std::string first = file + ".corrupt-20240309-234334";
    // The second round uses the same moment; the first name is taken, so "-2" is appended.
    for (const std::string& expected : {first, first + "-2"}) {
        std::ofstream(file, std::ios::binary) << "not a database " << expected;
        // The journal moves with the file and gets the new name plus "-journal".
        std::ofstream(file + "-journal", std::ios::binary) << "journal " << expected;
        EXPECT_EQ(set_aside_history(file, moment), expected);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(std::filesystem::exists(file + "-journal"));
        std::ifstream kept(expected, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}),
                  "not a database " + expected);
        std::ifstream journal(expected + "-journal", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(journal), {}), "journal " + expected);
    }
    // A missing file sets nothing aside and gives an empty name.
    EXPECT_EQ(set_aside_history((dir / "missing.db").string(), moment), "");
}

TEST(HistoryStore, AReadOnlyFileListsItsEntriesButTakesNoNewOne)
{
    TempDir dir;
    const std::string file = (dir / "HistoricalTask.db").string();
    // Recorded before the file turns read-only and before the hold, so this write succeeds.
    HistoryStore(file).record(make_entry("kept", "2021/09/01 10:00:00"));
    make_read_only(file);
    // Without the hold, a run as root could still write the file and record() would succeed.
    const PermissionsHold permissions;
    HistoryStore store(file);
    EXPECT_TRUE(store.is_open());
    ASSERT_EQ(store.entries().size(), 1U);
    EXPECT_EQ(store.entries()[0].name, "kept");
    EXPECT_FALSE(store.record(make_entry("new", "2021/09/01 10:00:01")).has_value());
    // A refused write does not count as damage, so the file would not be set aside.
    EXPECT_FALSE(store.damaged());
}

TEST(HistoryDateText, IsLocalTimeOnTheTwentyFourHourClock)
{
    struct Case
    {
        int hour, minute, second;
        const char* text;
    };
    for (const Case& c :
         {Case{23, 43, 34, "2024/03/09 23:43:34"}, Case{9, 5, 7, "2024/03/09 09:05:07"},
          Case{0, 0, 0, "2024/03/09 00:00:00"}}) {
        std::tm local{};
        local.tm_year = 2024 - 1900;
        // tm_mon counts from 0, so 2 is March; the texts show zero-padded 24-hour times.
        local.tm_mon = 2;
        local.tm_mday = 9;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        local.tm_isdst = -1;
        EXPECT_EQ(history_date_text(std::mktime(&local)), c.text);
    }
}
