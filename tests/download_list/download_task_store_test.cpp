// The download task file: records come back as they were saved, in the order of their rows.
#include "download/download_task_store.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Builds a video record that fills every field with something awkward. The titles carry a slash
// and a full-width slash, the folder and titles are Chinese text, and there are backup address
// lists and a five-part source. The picture has a zero byte inside, and both handles are set, so
// each field's round trip can be checked.
DownloadRecord video_record(std::uint64_t id, const std::string& title)
{
    DownloadRecord record;
    record.id = id;
    record.kind = DownloadKind::Video;
    record.shown_title = title + "/第一集";
    record.title = title + "／第一集";
    record.folder = "/视频/" + title + "/";
    record.stem = "146044693";
    // The quote and SQL text inside the address must be stored and read back unchanged, leaving
    // the table intact.
    record.first_url = "http://127.0.0.1:1/v.m4s?deadline=1&sign='; DROP TABLE DownloadTask; --";
    record.second_url = "http://127.0.0.1:1/a.m4s";
    record.first_backups = {"http://127.0.0.2:1/v.m4s", "http://127.0.0.3:1/v.m4s"};
    record.second_backups = {"http://127.0.0.2:1/a.m4s"};
    record.source = {"BV1xx411c7mD", "146044693", "80", "30250", "12"};
    // The length of 7 is given so the string keeps the bytes after the embedded "\0" rather than
    // stopping at it.
    record.picture = std::string("\x89PNG\0\1\2", 7);
    record.first_handle = 3;
    record.second_handle = 4;
    record.phase = DownloadPhase::Failed;
    record.first_total = 1 << 20;
    record.second_total = 5 << 30;
    record.failure = "任务状态：合成失败";
    return record;
}

// Saving id 7 twice must leave one row holding the later content, and id 9 is saved then removed.
// On reopening, the list has id 2 before id 7 even though 7 was saved first. Handles are not kept
// in the file, so reread records carry -1 for them.
TEST(DownloadTaskStore, RecordsComeBackInRowOrderReplacedAndRemovedButWithoutHandles)
{
    TempDir dir;
    const std::string file = download_task_file(dir.path().string() + "/");
    DownloadRecord music;
    music.id = 2;
    music.shown_title = "歌";
    music.title = "歌";
    music.folder = "/音乐/";
    music.first_url = "http://127.0.0.1:1/song.mp3";
    {
        DownloadTaskStore store(file);
        ASSERT_TRUE(store.is_open());
        EXPECT_TRUE(store.save(video_record(7, "旧")));
        EXPECT_TRUE(store.save(music));
        EXPECT_TRUE(store.save(video_record(7, "新")));
        EXPECT_TRUE(store.save(video_record(9, "删")));
        EXPECT_TRUE(store.remove(9));
    }
    DownloadRecord expected = video_record(7, "新");
    expected.first_handle = -1;
    expected.second_handle = -1;
    music.first_handle = -1;
    EXPECT_EQ(DownloadTaskStore(file).records(), (std::vector<DownloadRecord>{music, expected}));

    // Written ahead: a crash loses nothing written, and a write is one append.
    sqlite3* db = nullptr;
    // The file is opened with sqlite directly to read its journal mode; "wal" shows the store
    // switched the file to write-ahead logging.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(db);
}

// Creates the table in the older layout, which has no codec column, and inserts one row. The store
// must still open it and read that row with an empty codec. It must also save a new record whose
// codec "12" comes back, which is only possible once the column has been added.
TEST(DownloadTaskStore, AFileWrittenBeforeCodecsWereKeptGainsTheirColumn)
{
    TempDir dir;
    const std::string file = download_task_file(dir.path().string() + "/");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE DownloadTask (id INTEGER PRIMARY KEY, kind INTEGER, "
                           "shown_title TEXT, title TEXT, folder TEXT, stem TEXT, first_url TEXT, "
                           "second_url TEXT, video_id TEXT, cid TEXT, video_quality TEXT, "
                           "audio_quality TEXT, picture BLOB, phase INTEGER, first_total INTEGER, "
                           "second_total INTEGER, failure TEXT);"
                           "INSERT INTO DownloadTask (id, kind, video_id, cid, video_quality, "
                           "audio_quality, phase) VALUES (3, 1, 'BV1', '146044693', '80', "
                           "'30280', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    DownloadTaskStore store(file);
    ASSERT_TRUE(store.is_open());
    ASSERT_EQ(store.records().size(), 1u);
    EXPECT_EQ(store.records()[0].source, (VideoPartSource{"BV1", "146044693", "80", "30280", ""}));
    EXPECT_TRUE(store.save(video_record(4, "新")));
    // Index 1 is the new id 4, listed after the old id 3.
    EXPECT_EQ(store.records()[1].source.codec, "12");
}

// A directory at the file's path makes opening fail. The store then reports itself closed, refuses
// saves and lists nothing.
TEST(DownloadTaskStore, AFileThatCannotBeOpenedListsAndSavesNothing)
{
    TempDir dir;
    const std::string file = download_task_file(dir.path().string() + "/");
    std::filesystem::create_directory(file);
    DownloadTaskStore store(file);
    EXPECT_FALSE(store.is_open());
    EXPECT_FALSE(store.save(video_record(1, "视频")));
    EXPECT_TRUE(store.records().empty());
}

} // namespace
