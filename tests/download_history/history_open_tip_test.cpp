#include "app/main_window.h"
#include "download/history_list.h"
#include "support/fake_programs.h"
#include "support/main_window_test.h"
#include "support/tips_on_screen.h"

#include <filesystem>
#include <optional>
#include <string>

// Opening a history entry that neither the file manager nor the default handler can show says
// so with a failure tip; one that opens shows none.
TEST_F(MainWindowTest, AHistoryEntryThatCannotBeShownGetsAFailureTip)
{
    HistoryList& history = *open_main_window({}, {}).main_window()->history_list();
    ASSERT_TRUE(wait_until([&] { return history.listed(); }, 5000));
    QWidget* window = top_level("Tarnel");
    ASSERT_NE(window, nullptr);
    HistoryEntry entry;
    entry.name = "歌";
    entry.date = "2024/01/02 23:43:34";
    entry.path = (run_.path() / "Data" / "Music").string() + "/";
    entry.extension = ".mp3";
    std::filesystem::create_directories(entry.path);
    std::optional<bool> added;
    history.add_history_entry(entry, true, [&added](bool done) { added = done; });
    ASSERT_TRUE(wait_until([&] { return added.has_value(); }, 5000));
    ASSERT_TRUE(*added);
    const std::string failed = "文件夹打开失败";

    struct Case
    {
        const char* what;
        int dbus_exit;     // -1: no dbus-send at all
        int xdg_open_exit; // -1: no xdg-open at all
        bool shown;
    };
    const Case cases[] = {
        {"file manager showed it", 0, 1, true},
        {"folder opened instead", 1, 0, true},
        {"both failed", 1, 1, false},
        {"no programs", -1, -1, false},
    };
    for (const auto& c : cases) {
        FakePrograms programs;
        if (c.dbus_exit >= 0)
            programs.add("dbus-send", c.dbus_exit);
        if (c.xdg_open_exit >= 0)
            programs.add("xdg-open", c.xdg_open_exit);
        ASSERT_TRUE(wait_until([&] { return tips_on_screen(window, failed) == 0; }, 5000));
        history.open_entry(0);
        // The entry is looked up on the history's worker; the opening starts from its answer.
        ASSERT_TRUE(wait_until([&] { return history.settled(); }, 5000)) << c.what;
        if (c.shown) {
            ASSERT_TRUE(wait_until([&] { return !has_children(); }, 5000)) << c.what;
            EXPECT_EQ(tips_on_screen(window, failed), 0) << c.what;
        } else {
            EXPECT_TRUE(wait_until([&] { return tips_on_screen(window, failed) == 1; }, 5000))
                << c.what;
        }
    }
}
