#include "app/main_window.h"
#include "data/file_paths.h"
#include "download/history_list.h"
#include "support/main_window_test.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* list = "列表框_历史任务";

class HistoryListTest : public MainWindowTest
{
protected:
    std::string db_file() const { return (run_.path() / "HistoricalTask.db").string(); }
    std::string icon(const std::string& relative) const
    {
        return read_file((run_.path() / "Skin/Image/Icon" / relative).string()).value_or("");
    }

    HistoryList& open_history() { return *open_main_window({}, {}).main_window()->history_list(); }

    // Ends the program (the window goes with its kit) and starts it again on the same run dir.
    HistoryList& restart()
    {
        app_.reset();
        kit_.reset();
        kit_ = std::make_unique<QtUiKit>();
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

    std::vector<std::string> row_texts(int row) const
    {
        std::vector<std::string> texts;
        for (int cell = 0; cell < 9; ++cell)
            texts.push_back(kit_->cell_text(list, row, cell));
        return texts;
    }

    std::vector<std::string> listed_names() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < kit_->row_count(list); ++row)
            names.push_back(kit_->cell_text(list, row, 0));
        return names;
    }

    // Clicks a cell of a history row with the mouse, on the download page's history tab.
    void click_cell(int row, int column)
    {
        app_->main_window()->navigate(4);
        kit_->set_current_page("选择夹_下载项目", 1);
        pump(50);
        auto* tree = top_level("Tarnel")->findChild<QTreeView*>(list);
        ASSERT_NE(tree, nullptr);
        const QModelIndex item = tree->model()->index(row, 0);
        ASSERT_TRUE(item.isValid());
        tree->scrollTo(item);
        const QRect rect = tree->visualRect(item);
        const int left = tree->header()->sectionViewportPosition(column);
        const QPoint centre(left + tree->header()->sectionSize(column) / 2, rect.center().y());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre);
    }
};

} // namespace

TEST_F(HistoryListTest, FirstStartCreatesTheDatabaseAndAnEmptyList)
{
    open_history();
    EXPECT_TRUE(std::filesystem::is_regular_file(db_file()));
    EXPECT_EQ(kit_->row_count(list), 0);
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
        ASSERT_EQ(kit_->row_count(list), 2) << when;
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(row_texts(row), expected[static_cast<std::size_t>(row)])
                << when << ", row " << row;
            EXPECT_EQ(kit_->cell_picture(list, row, 0), video.picture) << when;
            EXPECT_EQ(kit_->cell_picture(list, row, 3), icon("History list/Opne.png")) << when;
            EXPECT_EQ(kit_->cell_picture(list, row, 4), icon("History list/Delete.png")) << when;
        }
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

    click_cell(0, 2); // the date cell does nothing
    EXPECT_EQ(listed_names(), names);
    click_cell(0, 4);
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

TEST_F(HistoryListTest, ARowWhoseEntryIsGoneStaysWhenDeleted)
{
    HistoryList& history = open_history();
    history.add_history_entry(entry("shown only", "2021/09/01 10:00:00"), false);
    history.delete_entry(0);
    EXPECT_EQ(listed_names(), std::vector<std::string>{"shown only"});
}

TEST_F(HistoryListTest, AnUnopenableDatabaseLeavesTheListEmptyAndTheWindowWorking)
{
    std::filesystem::create_directories(db_file()); // a folder where the file should be
    HistoryList& history = open_history();
    EXPECT_EQ(kit_->row_count(list), 0);
    EXPECT_EQ(history.add_history_entry(entry("lost", "2021/09/01 10:00:00"), true), -1);
    EXPECT_EQ(kit_->row_count(list), 0);
    app_->main_window()->navigate(4);
    EXPECT_EQ(kit_->current_page("选择夹_页面"), 4);
    EXPECT_TRUE(std::filesystem::is_directory(db_file()));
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
