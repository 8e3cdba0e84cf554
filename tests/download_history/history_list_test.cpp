/*
 * Tests HistoryList on a FakeKit, with its database in a temporary run directory and its reads and
 * writes done on a Workers pool. The fixture builds the list, then pumps the kit's posted
 * hand-overs until the list reports listed() or settled(), so each test sees the rows as the
 * window would. add() and new_tips() turn the list's asynchronous answers and shown tips into
 * plain values that the checks compare. The tests cover a first start, listing again after a
 * restart, deleting rows, work queued behind the initial read, and a locked file. They also cover
 * files that cannot be written, damaged files that are set aside, and choosing what to open for an
 * entry.
 */
#include "app/main_window.h"
#include "data/file_paths.h"
#include "download/history_list.h"
#include "history_files.h"
#include "services/tips.h"
#include "services/workers.h"
#include "support/fake_kit.h"
#include "support/main_window_test.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

// Name of the row list control in the fake kit; rows() and the click and update-lock checks look
// the list up by this name.
constexpr const char* list = "列表框_历史任务";

// The history list alone on a fake kit, over a run directory of its own.
class HistoryListTest : public testing::Test
{
protected:
    std::string db_file() const { return (run_.path() / "HistoricalTask.db").string(); }
    // Icons come from the fixed TARNEL_RUN_DIR_PATH tree, not from the temporary run dir, so the
    // pictures compare against real files on disk.
    std::string icon_dir() const { return std::string(TARNEL_RUN_DIR_PATH) + "/Skin/Image/Icon/"; }
    std::string icon(const std::string& relative) const
    {
        // value_or turns a file that cannot be read into an empty string instead of an empty
        // optional, so callers always get text.
        return read_file(icon_dir() + relative).value_or("");
    }

    // Opens the list and runs the window's side of its start: the recorded entries, read on a
    // worker, are listed when their hand-over runs.
    HistoryList& open_history() { return open_history(run_.path().string()); }
    // Each call builds a fresh list on the current kit, tips and workers; make_unique runs before
    // the assignment, so an earlier list is destroyed only after the new one exists.
    HistoryList& open_history(const std::string& run_dir)
    {
        history_ = std::make_unique<HistoryList>(*kit_, *tips_, *workers_, run_dir, icon_dir());
        // Only a posted hand-over fills the rows after the worker's read, so each poll runs the
        // posted tasks before asking listed(); EXPECT rather than ASSERT lets a failed wait still
        // return the list.
        EXPECT_TRUE(wait_until([this] {
            kit_->run_posted();
            return history_->listed();
        }));
        return *history_;
    }

    // Ends the program (the list goes with its kit) and starts it again on the same run dir.
    HistoryList& restart()
    {
        // The list goes first because it was made on the old kit and tips; the new Tips is built
        // on the new kit, and tips_read_ restarts at 0 since the new kit has shown no tip.
        history_.reset();
        kit_ = std::make_unique<FakeKit>();
        tips_ = std::make_unique<Tips>(*kit_, icon_dir());
        tips_read_ = 0;
        return open_history();
    }

    // Runs the hand-overs of the history's work as the window would, until none is on its way.
    void settle()
    {
        // ASSERT inside a void helper only leaves settle() on failure; the calling test goes on
        // and fails in its own later checks.
        ASSERT_TRUE(wait_until([this] {
            kit_->run_posted();
            return history_->settled();
        }));
    }

    // Asks the history to add the entry and waits for its answer: whether a row was added.
    std::optional<bool> add(const HistoryEntry& entry, bool store = true)
    {
        // Stays empty if the answer never comes, so a comparison with true or false then fails
        // too.
        std::optional<bool> added;
        // The callback writes to the local by reference, which is why settle() must run before
        // returning: the answer has to arrive while added still lives.
        history_->add_history_entry(entry, store, [&added](bool done) { added = done; });
        settle();
        return added;
    }

    // The texts of the tips shown since the last call.
    std::vector<std::string> new_tips()
    {
        std::vector<std::string> shown;
        // Tips are read from copies numbered from 1; tips_read_ keeps how many were already
        // returned, so each call yields only new ones. For example, after two tips the next call
        // starts at copy 3. The loop stops at the first copy with empty text.
        for (;; ++tips_read_) {
            const std::string copy = "分组框_弹出提示_copy" + std::to_string(tips_read_ + 1);
            if (kit_->fake(copy).text().empty())
                break;
            shown.push_back(kit_->fake(copy).text());
        }
        return shown;
    }

    // A music entry (type 4, .mp3, music icon) under the run dir's Data/Music folder; tests change
    // type, extension or path for other cases.
    HistoryEntry entry(const std::string& name, const std::string& date)
    {
        HistoryEntry entry;
        entry.name = name;
        entry.picture = icon("Music/Menu/Music.png");
        entry.type = 4;
        entry.size = "3.2 MB";
        entry.date = date;
        // The trailing slash matters: the file's full path is this folder followed by name and
        // extension, as the test at 275 builds it.
        entry.path = (run_.path() / "Data" / "Music").string() + "/";
        entry.extension = ".mp3";
        return entry;
    }

    RowListView& rows() { return kit_->row_list(list); }

    // Nine cells per row, in the order of the expected rows at 240: name, size, date, two icon
    // cells with empty text, type, folder, extension, and a last empty cell.
    std::vector<std::string> row_texts(int row)
    {
        std::vector<std::string> texts;
        for (int cell = 0; cell < 9; ++cell)
            texts.push_back(rows().cell_text(row, cell));
        return texts;
    }

    // Cell 0 holds the entry name, so this gives the listed order of the names.
    std::vector<std::string> listed_names()
    {
        std::vector<std::string> names;
        for (int row = 0; row < rows().row_count(); ++row)
            names.push_back(rows().cell_text(row, 0));
        return names;
    }

    // Members are built in this order and destroyed in reverse, so history_ goes before tips_,
    // kit_ and workers_, and the run directory outlives all of them. tips_ needs kit_ to exist
    // first.
    TempDir run_;
    std::unique_ptr<Workers> workers_ = std::make_unique<Workers>();
    std::unique_ptr<FakeKit> kit_ = std::make_unique<FakeKit>();
    std::unique_ptr<Tips> tips_ = std::make_unique<Tips>(*kit_, icon_dir());
    std::unique_ptr<HistoryList> history_;
    // Number of tip copies already returned by new_tips().
    int tips_read_ = 0;
};

} // namespace

TEST_F(HistoryListTest, FirstStartCreatesTheDatabaseAndAnEmptyList)
{
    open_history();
    // The file is created even though nothing was recorded yet.
    EXPECT_TRUE(std::filesystem::is_regular_file(db_file()));
    EXPECT_EQ(rows().row_count(), 0);
}

TEST_F(HistoryListTest, RecordedEntriesShowAsRowsAndAreListedAgainAfterARestart)
{
    open_history();
    HistoryEntry video = entry("P1_第一集", "2021/09/01 10:00:00");
    video.type = 3;
    video.extension = ".mp4";
    // Quotes in the name check that the text survives storing and reading back unchanged.
    EXPECT_EQ(add(entry("It's \"mine\"", "2021/09/01 09:59:59")), true);
    EXPECT_EQ(add(video), true);

    // Rows follow record order; the type shows as its number and the icon cells have no text.
    const std::vector<std::vector<std::string>> expected = {
        {"It's \"mine\"", "3.2 MB", "2021/09/01 09:59:59", "", "", "4", video.path, ".mp3", ""},
        {"P1_第一集", "3.2 MB", "2021/09/01 10:00:00", "", "", "3", video.path, ".mp4", ""},
    };
    // The same checks run twice; on the second pass the rows come only from the database, read
    // after a restart.
    for (const char* when : {"as recorded", "after a restart"}) {
        ASSERT_EQ(rows().row_count(), 2) << when;
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(row_texts(row), expected[static_cast<std::size_t>(row)])
                << when << ", row " << row;
            EXPECT_EQ(rows().cell_picture(row, 0), video.picture) << when;
            EXPECT_EQ(rows().cell_picture(row, 3), icon("History list/Opne.png")) << when;
            EXPECT_EQ(rows().cell_picture(row, 4), icon("History list/Delete.png")) << when;
        }
        // The rows are added together while the list does not draw.
        EXPECT_EQ(kit_->fake(list).update_locks(), 0) << when;
        if (std::string(when) == "as recorded")
            restart();
    }
    // Rows added without storing them (as at start-up) leave the database alone.
    restart();
    // With store false the row is still added and the answer is true, but the database keeps its
    // two entries and no tip is shown.
    EXPECT_EQ(add(entry("not stored", "2021/09/02 00:00:00"), false), true);
    EXPECT_EQ(rows().row_count(), 3);
    EXPECT_EQ(HistoryStore(db_file()).entries().size(), 2U);
    EXPECT_TRUE(new_tips().empty());
}

TEST_F(HistoryListTest, ClickingTheDeleteIconRemovesTheEntryAndItsRowButNotTheFile)
{
    const std::vector<std::string> names = {"first", "It's quoted", "last"};
    {
        HistoryStore store(db_file());
        for (const auto& name : names)
            store.record(entry(name, "2021/09/01 10:00:00"));
    }
    HistoryList& history = open_history();
    // Full path of the first entry's file: folder, name, extension.
    const std::string file = entry("first", "").path + "first.mp3";
    std::filesystem::create_directories(entry("", "").path);
    std::ofstream(file) << "music";
    ASSERT_EQ(listed_names(), names);

    // Cell 4 is the delete icon cell; clicking cell 2 checks that clicks elsewhere change nothing.
    kit_->fake(list).click_cell(0, 2); // the date cell does nothing
    settle();
    EXPECT_EQ(listed_names(), names);
    kit_->fake(list).click_cell(0, 4);
    settle();
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"It's quoted", "last"}));
    // The index counts the rows now shown, so 0 is "It's quoted" after the first deletion.
    history.delete_entry(0);
    settle();
    EXPECT_EQ(listed_names(), std::vector<std::string>{"last"});

    const auto left = HistoryStore(db_file()).entries();
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0].name, "last");
    // Deleting the entry leaves the file on disk.
    EXPECT_TRUE(std::filesystem::exists(file));
    restart();
    EXPECT_EQ(add(entry("next", "2021/09/03 00:00:00")), true);
    // After a restart a new entry comes after the one that remains.
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"last", "next"}));
}

TEST_F(HistoryListTest, RecordedEntriesAreReadOffTheWindowThreadAndNewOnesFollowThem)
{
    {
        HistoryStore store(db_file());
        store.record(entry("first", "2021/09/01 10:00:00"));
        store.record(entry("second", "2021/09/01 10:00:01"));
    }
    // Built directly, so no hand-over has run yet and the read's result is still waiting.
    history_ =
        std::make_unique<HistoryList>(*kit_, *tips_, *workers_, run_.path().string(), icon_dir());
    // Nothing is listed until the window runs the hand-over of the read.
    EXPECT_FALSE(history_->listed());
    EXPECT_EQ(rows().row_count(), 0);
    // Adding before the read is listed shows no row yet; after settle() the new entry sits after
    // the recorded ones, so the addition waits behind the read.
    history_->add_history_entry(entry("third", "2021/09/02 00:00:00"), true);
    EXPECT_EQ(rows().row_count(), 0);
    settle();
    EXPECT_TRUE(history_->listed());
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(kit_->fake(list).update_locks(), 0);
    EXPECT_EQ(add(entry("fourth", "2021/09/02 00:00:01")), true);
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"first", "second", "third", "fourth"}));
    // The entry added early was stored as well, next to the two recorded and the fourth.
    EXPECT_EQ(HistoryStore(db_file()).entries().size(), 4U);
}

TEST_F(HistoryListTest, ARowWhoseEntryIsGoneStaysWhenDeleted)
{
    HistoryList& history = open_history();
    // With store false there is no database entry behind the row, so deleting it finds nothing and
    // the row stays.
    add(entry("shown only", "2021/09/01 10:00:00"), false);
    history.delete_entry(0);
    settle();
    EXPECT_EQ(listed_names(), std::vector<std::string>{"shown only"});
}

// With the main window: the history list of a broken database leaves the window working.
class HistoryListWindowTest : public MainWindowTest
{};

TEST_F(HistoryListWindowTest, AnUnopenableDatabaseLeavesTheListEmptyAndTheWindowWorking)
{
    const std::string db_file = (run_.path() / "HistoricalTask.db").string();
    // A folder in the file's place makes opening fail outright; the store test files this case
    // under Failed, not Corrupt.
    std::filesystem::create_directories(db_file); // a folder where the file should be
    HistoryList& history = *open_main_window({}, {}).main_window()->history_list();
    ASSERT_TRUE(wait_until([&] { return history.listed(); }, 5000));
    EXPECT_EQ(kit_->row_list(list).row_count(), 0);
    const auto not_saved_tips = [](const Texts& tips) {
        return std::count(tips.begin(), tips.end(), history_not_saved_text);
    };
    // A failed opening shows no not-saved tip by itself; only the later failed add shows one,
    // once.
    EXPECT_EQ(not_saved_tips(new_tips()), 0);
    HistoryEntry lost;
    lost.name = "lost";
    lost.date = "2021/09/01 10:00:00";
    std::optional<bool> added;
    history.add_history_entry(lost, true, [&added](bool done) { added = done; });
    ASSERT_TRUE(wait_until([&] { return added.has_value(); }, 5000));
    EXPECT_FALSE(*added);
    EXPECT_EQ(not_saved_tips(new_tips()), 1);
    EXPECT_EQ(kit_->row_list(list).row_count(), 0);
    // Switching to page 4 shows that the window still answers after the failure.
    app_->main_window()->navigate(4);
    EXPECT_EQ(kit_->tabs("选择夹_页面").current_page(), 4);
    // The folder is neither removed nor set aside.
    EXPECT_TRUE(std::filesystem::is_directory(db_file));
}

TEST_F(HistoryListTest, AFileLockedByAnotherProgramIsWaitedOutOffTheWindowThread)
{
    HistoryStore(db_file()).record(entry("before", "2021/09/01 10:00:00"));
    // The entry is recorded before the lock, so the file exists and has content when the lock is
    // taken.
    ExclusiveLock lock(db_file());
    ASSERT_TRUE(lock.locked());

    // The list is made while the file stays locked: nothing of the opening happens here.
    history_ =
        std::make_unique<HistoryList>(*kit_, *tips_, *workers_, run_.path().string(), icon_dir());
    std::optional<bool> added;
    history_->add_history_entry(entry("during", "2021/09/01 10:00:01"), true,
                                [&added](bool done) { added = done; });
    bool window_ran = false;
    // A task posted after the construction and the add runs at once, which shows the window thread
    // is not waiting on the lock.
    kit_->post([&window_ran] { window_ran = true; });
    kit_->run_posted();
    EXPECT_TRUE(window_ran);
    EXPECT_FALSE(history_->listed());
    EXPECT_FALSE(added.has_value());

    // Once released, the worker finishes opening, lists "before" and then stores and lists the
    // waiting "during".
    lock.release();
    settle();
    EXPECT_EQ(added, true);
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"before", "during"}));

    // A lock taken while the program runs holds a recording back until it goes.
    ExclusiveLock again(db_file());
    ASSERT_TRUE(again.locked());
    added.reset();
    history_->add_history_entry(entry("later", "2021/09/01 10:00:02"), true,
                                [&added](bool done) { added = done; });
    // Running the posted tasks while the lock holds brings no answer: the recording waits on the
    // worker.
    kit_->run_posted();
    EXPECT_FALSE(added.has_value());
    again.release();
    settle();
    EXPECT_EQ(added, true);
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"before", "during", "later"}));
    EXPECT_EQ(HistoryStore(db_file()).entries().size(), 3U);
    EXPECT_TRUE(new_tips().empty());
}

TEST_F(HistoryListTest, AnEntryThatCannotBeWrittenIsNotListedAndSaysSoOnce)
{
    struct Case
    {
        const char* what;
        std::function<void(const std::filesystem::path& db)> prepare;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {"a folder in its place",
         [](const std::filesystem::path& db) { std::filesystem::create_directories(db); },
         {}},
        {"a read-only file",
         [this](const std::filesystem::path& db) {
             // The record is made before the file turns read-only and before the hold, so it
             // succeeds and "kept" is listed later.
             HistoryStore(db.string()).record(entry("kept", "2021/09/01 10:00:00"));
             make_read_only(db);
         },
         {"kept"}},
        {"a read-only folder",
         [](const std::filesystem::path& db) { make_read_only(db.parent_path()); },
         {}},
    };
    for (const Case& c : cases) {
        // Each case works in its own subfolder named after it, so earlier cases leave nothing in
        // its way.
        const std::filesystem::path dir = run_ / c.what;
        std::filesystem::create_directories(dir);
        c.prepare(dir / "HistoricalTask.db");
        {
            // File permissions hold even for root, on the history's worker too.
            const PermissionsHold permissions;
            // Capabilities belong to each thread: the pool's threads are made under the hold.
            workers_ = std::make_unique<Workers>();
            // The pool must be replaced before the list is built, because the list takes it by
            // reference.
            open_history(dir.string());
            EXPECT_EQ(listed_names(), c.listed) << c.what;
            // Opening alone shows no tip in any case; each of the two failed adds below shows one.
            EXPECT_TRUE(new_tips().empty()) << c.what;

            EXPECT_EQ(add(entry("new", "2021/09/02 10:00:00")), false) << c.what;
            EXPECT_EQ(add(entry("newer", "2021/09/02 10:00:01")), false) << c.what;
            EXPECT_EQ(new_tips(),
                      (std::vector<std::string>{history_not_saved_text, history_not_saved_text}))
                << c.what;
            EXPECT_EQ(listed_names(), c.listed) << c.what;
            // The list is destroyed inside the hold and the shared kit's rows are cleared, so the
            // next case starts with an empty list.
            history_.reset();
            rows().clear_rows();
        }
        // Gives write back to the folder after the hold, so the files can be read and removed
        // later.
        make_writable(dir);
        // Only the read-only file case leaves a regular file; its entry count equal to the listed
        // count shows the refused adds wrote nothing.
        if (std::filesystem::is_regular_file(dir / "HistoricalTask.db")) {
            EXPECT_EQ(HistoryStore((dir / "HistoricalTask.db").string()).entries().size(),
                      c.listed.size())
                << c.what;
        }
    }
}

TEST_F(HistoryListTest, ACorruptFileIsKeptUnderANameWithTheDateAndANewOneStarted)
{
    struct Case
    {
        const char* what;
        std::function<void(const std::string& db)> damage;
    };
    const Case cases[] = {
        {"not a database",
         [](const std::string& db) {
             // 8192 bytes of one repeated character, which SQLite does not accept as a database
             // file.
             std::ofstream(db, std::ios::binary) << std::string(8192, 'x');
         }},
        {"damaged pages",
         [this](const std::string& db) {
             {
                 HistoryStore store(db);
                 // Twenty entries with their pictures give the file pages after the first, for the
                 // damage to hit.
                 for (int i = 0; i < 20; ++i)
                     store.record(entry("lost " + std::to_string(i), "2021/09/01 10:00:00"));
             }
             damage_pages_after_the_first(db);
         }},
    };
    for (const Case& c : cases) {
        const std::filesystem::path dir = run_ / c.what;
        std::filesystem::create_directories(dir);
        const std::string db = (dir / "HistoricalTask.db").string();
        c.damage(db);
        // Read before opening, to compare byte for byte with the copy set aside.
        const std::string damaged = read_file(db).value_or("");

        open_history(dir.string());
        std::vector<std::string> aside;
        for (const auto& file : std::filesystem::directory_iterator(dir)) {
            const std::string name = file.path().filename().string();
            // The set-aside name is the database name, ".corrupt-", eight date digits, a dash and
            // six time digits, as the store test builds it.
            if (std::regex_match(name, std::regex(R"(HistoricalTask\.db\.corrupt-\d{8}-\d{6})")))
                aside.push_back(file.path().string());
        }
        ASSERT_EQ(aside.size(), 1U) << c.what;
        EXPECT_EQ(read_file(aside[0]), damaged) << c.what;
        // Setting the file aside shows exactly one tip, and the rows stay empty since nothing is
        // carried over.
        EXPECT_EQ(new_tips(), std::vector<std::string>{history_set_aside_text}) << c.what;
        EXPECT_EQ(rows().row_count(), 0) << c.what;

        EXPECT_EQ(add(entry("new", "2021/09/02 10:00:00")), true) << c.what;
        EXPECT_EQ(listed_names(), std::vector<std::string>{"new"}) << c.what;
        EXPECT_TRUE(new_tips().empty()) << c.what;
        history_.reset();
        rows().clear_rows();
        // One entry only: none of the damaged file's entries reached the new file.
        EXPECT_EQ(HistoryStore(db).entries().size(), 1U) << c.what;
        // The new file is sound: the next start lists it and moves nothing.
        open_history(dir.string());
        EXPECT_EQ(listed_names(), std::vector<std::string>{"new"}) << c.what;
        EXPECT_TRUE(new_tips().empty()) << c.what;
        history_.reset();
        rows().clear_rows();
    }
}

TEST(HistoryOpenTarget, ShowsTheFileElseItsFolderElseTheFoldersParent)
{
    TempDir dir;
    // Folders end with a slash, as entry paths do; the expected targets keep it.
    const std::string kept = (dir / "kept").string() + "/";
    const std::string moved = (dir / "moved").string() + "/";
    const std::string gone = (dir / "gone").string() + "/";
    std::filesystem::create_directories(kept);
    std::filesystem::create_directories(moved);
    std::ofstream(kept + "song.mp3") << "music";

    struct Case
    {
        const char* what;
        std::string path;
        std::string target;
    };
    const Case cases[] = {
        {"file present", kept, kept + "song.mp3"},
        {"file moved away", moved, moved},
        {"folder deleted too", gone, dir.path().string()},
    };
    for (const auto& c : cases) {
        HistoryEntry entry;
        entry.name = "song";
        entry.extension = ".mp3";
        entry.path = c.path;
        EXPECT_EQ(history_open_target(entry), c.target) << c.what;
    }
}
