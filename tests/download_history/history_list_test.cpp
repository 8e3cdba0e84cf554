#include "app/main_window.h"
#include "data/file_paths.h"
#include "download/history_list.h"
#include "services/tips.h"
#include "services/workers.h"
#include "support/fake_kit.h"
#include "support/main_window_test.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* list = "列表框_历史任务";

// The history list alone on a fake kit, over a run directory of its own.
class HistoryListTest : public testing::Test
{
protected:
    std::string db_file() const { return (run_.path() / "HistoricalTask.db").string(); }
    std::string icon_dir() const { return std::string(TARNEL_RUN_DIR_PATH) + "/Skin/Image/Icon/"; }
    std::string icon(const std::string& relative) const
    {
        return read_file(icon_dir() + relative).value_or("");
    }

    // Opens the list and runs the window's side of its start: the recorded entries, read on a
    // worker, are listed when their hand-over runs.
    HistoryList& open_history()
    {
        history_ =
            std::make_unique<HistoryList>(*kit_, tips_, workers_, run_.path().string(), icon_dir());
        EXPECT_TRUE(wait_until([this] {
            kit_->run_posted();
            return history_->listed();
        }));
        return *history_;
    }

    // Ends the program (the list goes with its kit) and starts it again on the same run dir.
    HistoryList& restart()
    {
        history_.reset();
        kit_ = std::make_unique<FakeKit>();
        return open_history();
    }

    HistoryEntry entry(const std::string& name, const std::string& date)
    {
        HistoryEntry entry;
        entry.name = name;
        entry.picture = icon("Music/Menu/Music.png");
        entry.type = 4;
        entry.size = "3.2 MB";
        entry.date = date;
        entry.path = (run_.path() / "Data" / "Music").string() + "/";
        entry.extension = ".mp3";
        return entry;
    }

    RowListView& rows() { return kit_->row_list(list); }

    std::vector<std::string> row_texts(int row)
    {
        std::vector<std::string> texts;
        for (int cell = 0; cell < 9; ++cell)
            texts.push_back(rows().cell_text(row, cell));
        return texts;
    }

    std::vector<std::string> listed_names()
    {
        std::vector<std::string> names;
        for (int row = 0; row < rows().row_count(); ++row)
            names.push_back(rows().cell_text(row, 0));
        return names;
    }

    TempDir run_;
    Workers workers_;
    std::unique_ptr<FakeKit> kit_ = std::make_unique<FakeKit>();
    Tips tips_{*kit_, icon_dir()};
    std::unique_ptr<HistoryList> history_;
};

} // namespace

TEST_F(HistoryListTest, FirstStartCreatesTheDatabaseAndAnEmptyList)
{
    open_history();
    EXPECT_TRUE(std::filesystem::is_regular_file(db_file()));
    EXPECT_EQ(rows().row_count(), 0);
}

TEST_F(HistoryListTest, RecordedEntriesShowAsRowsAndAreListedAgainAfterARestart)
{
    HistoryList& history = open_history();
    HistoryEntry video = entry("P1_第一集", "2021/09/01 10:00:00");
    video.type = 3;
    video.extension = ".mp4";
    EXPECT_EQ(history.add_history_entry(entry("It's \"mine\"", "2021/09/01 09:59:59"), true), 0);
    EXPECT_EQ(history.add_history_entry(video, true), 1);

    const std::vector<std::vector<std::string>> expected = {
        {"It's \"mine\"", "3.2 MB", "2021/09/01 09:59:59", "", "", "4", video.path, ".mp3", ""},
        {"P1_第一集", "3.2 MB", "2021/09/01 10:00:00", "", "", "3", video.path, ".mp4", ""},
    };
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
    restart().add_history_entry(entry("not stored", "2021/09/02 00:00:00"), false);
    EXPECT_EQ(HistoryStore(db_file()).entries().size(), 2U);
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
    const std::string file = entry("first", "").path + "first.mp3";
    std::filesystem::create_directories(entry("", "").path);
    std::ofstream(file) << "music";
    ASSERT_EQ(listed_names(), names);

    kit_->fake(list).click_cell(0, 2); // the date cell does nothing
    EXPECT_EQ(listed_names(), names);
    kit_->fake(list).click_cell(0, 4);
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"It's quoted", "last"}));
    history.delete_entry(0);
    EXPECT_EQ(listed_names(), std::vector<std::string>{"last"});

    const auto left = HistoryStore(db_file()).entries();
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0].name, "last");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(restart().add_history_entry(entry("next", "2021/09/03 00:00:00"), true), 1);
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"last", "next"}));
}

TEST_F(HistoryListTest, RecordedEntriesAreReadOffTheWindowThreadAndNewOnesFollowThem)
{
    {
        HistoryStore store(db_file());
        store.record(entry("first", "2021/09/01 10:00:00"));
        store.record(entry("second", "2021/09/01 10:00:01"));
    }
    HistoryList history(*kit_, tips_, workers_, run_.path().string(), icon_dir());
    // Nothing is listed until the window runs the hand-over of the read.
    EXPECT_FALSE(history.listed());
    EXPECT_EQ(rows().row_count(), 0);
    EXPECT_EQ(history.add_history_entry(entry("third", "2021/09/02 00:00:00"), true), -1);
    ASSERT_TRUE(wait_until([&] {
        kit_->run_posted();
        return history.listed();
    }));
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(kit_->fake(list).update_locks(), 0);
    EXPECT_EQ(history.add_history_entry(entry("fourth", "2021/09/02 00:00:01"), true), 3);
    EXPECT_EQ(HistoryStore(db_file()).entries().size(), 4U);
}

TEST_F(HistoryListTest, ARowWhoseEntryIsGoneStaysWhenDeleted)
{
    HistoryList& history = open_history();
    history.add_history_entry(entry("shown only", "2021/09/01 10:00:00"), false);
    history.delete_entry(0);
    EXPECT_EQ(listed_names(), std::vector<std::string>{"shown only"});
}

// With the main window: the history list of a broken database leaves the window working.
class HistoryListWindowTest : public MainWindowTest
{};

TEST_F(HistoryListWindowTest, AnUnopenableDatabaseLeavesTheListEmptyAndTheWindowWorking)
{
    const std::string db_file = (run_.path() / "HistoricalTask.db").string();
    std::filesystem::create_directories(db_file); // a folder where the file should be
    HistoryList& history = *open_main_window({}, {}).main_window()->history_list();
    EXPECT_EQ(kit_->row_list(list).row_count(), 0);
    HistoryEntry lost;
    lost.name = "lost";
    lost.date = "2021/09/01 10:00:00";
    EXPECT_EQ(history.add_history_entry(lost, true), -1);
    EXPECT_EQ(kit_->row_list(list).row_count(), 0);
    app_->main_window()->navigate(4);
    EXPECT_EQ(kit_->tabs("选择夹_页面").current_page(), 4);
    EXPECT_TRUE(std::filesystem::is_directory(db_file));
}

TEST(HistoryOpenTarget, ShowsTheFileElseItsFolderElseTheFoldersParent)
{
    TempDir dir;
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
