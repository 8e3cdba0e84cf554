/*
 * Tests show_in_folder against fake dbus-send and xdg-open programs. Each case sets which fakes
 * exist and their exit codes, calls show_in_folder with a callback that stores the outcome, pumps
 * Qt events until the callback has run, then compares the arguments each fake received. The file
 * manager's ShowItems call comes first, with a percent-encoded file URI. xdg-open on the folder
 * follows only when that call fails or dbus-send is absent, and the callback says whether either
 * worked. A missing or empty path fails at once, both in the return value and in the callback, and
 * runs neither program.
 */
#include "platform/show_in_folder.h"
#include "support/fake_programs.h"
#include "support/qt_test_application.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace fs = std::filesystem;

TEST(ShowInFolder, AsksTheFileManagerOpensTheFolderWhenThatFailsAndSaysWhetherEitherWorked)
{
    // The outcome only reaches the test through events that pump_events_until handles, so a Qt
    // application must exist first.
    ensure_qt_application();
    TempDir files;
    // A CJK character, a space and a comma in the folder name make the expected URI show
    // percent-encoding.
    const std::string folder = (files / "歌 a,b").string();
    fs::create_directories(folder);
    std::ofstream(folder + "/x y.mp3") << "music";
    // Only the folder name is encoded, with the space as %20 and the comma as %2C; the temp
    // directory's own path is appended as it is.
    const std::string folder_uri = "file://" + files.path().string() + "/%E6%AD%8C%20a%2Cb";

    struct Case
    {
        const char* what;
        std::string path;
        int dbus_exit;     // -1: no dbus-send at all
        int xdg_open_exit; // -1: no xdg-open at all
        // Empty means the dbus-send arguments are not compared for this case.
        std::string shown_uri;
        // Empty means xdg-open must have received no arguments at all.
        std::string opened_folder;
        bool shown;
    };
    const Case cases[] = {
        {"file shown", folder + "/x y.mp3", 0, 0, folder_uri + "/x%20y.mp3", "", true},
        {"folder shown", folder + "/", 0, 0, folder_uri, "", true},
        {"call failed", folder + "/x y.mp3", 1, 0, folder_uri + "/x%20y.mp3", folder, true},
        // Without the file manager's call a folder opens itself, not its parent.
        {"call failed on a folder", folder + "/", 1, 0, folder_uri, folder, true},
        {"no dbus-send", folder + "/", -1, 0, "", folder, true},
        {"no dbus-send, folder without slash", folder, -1, 0, "", folder, true},
        {"no dbus-send, a file", folder + "/x y.mp3", -1, 0, "", folder, true},
        {"nothing opens", folder + "/x y.mp3", 1, 3, folder_uri + "/x%20y.mp3", folder, false},
        {"no programs", folder + "/", -1, -1, "", "", false},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so each case starts with its own set of fakes.
        FakePrograms programs;
        if (c.xdg_open_exit >= 0)
            programs.add("xdg-open", c.xdg_open_exit);
        if (c.dbus_exit >= 0)
            programs.add("dbus-send", c.dbus_exit);
        std::optional<bool> outcome;
        // The return value is true for every existing path, even in "no programs" where the
        // callback later gets false; the result of the programs arrives only through the callback.
        EXPECT_TRUE(show_in_folder(c.path, [&](bool shown) { outcome = shown; })) << c.what;
        // ASSERT stops the case before *outcome could be read while still empty.
        ASSERT_TRUE(pump_events_until([&] { return outcome.has_value(); })) << c.what;
        EXPECT_EQ(*outcome, c.shown) << c.what;

        // Each argument the fake received is followed by a newline.
        const std::string call = programs.arguments("dbus-send");
        if (!c.shown_uri.empty()) {
            // A session-bus call that waits up to 10000 ms for the reply, passing a one-element
            // array holding the URI and an empty startup-id string.
            EXPECT_EQ(call, "--session\n--print-reply\n--reply-timeout=10000\n"
                            "--dest=org.freedesktop.FileManager1\n/org/freedesktop/FileManager1\n"
                            "org.freedesktop.FileManager1.ShowItems\narray:string:" +
                                c.shown_uri + "\nstring:\n")
                << c.what;
        }
        const std::string opened = programs.arguments("xdg-open");
        EXPECT_EQ(opened, c.opened_folder.empty() ? "" : c.opened_folder + "\n") << c.what;
    }
}

TEST(ShowInFolder, AMissingPathShowsNothingAndSaysSo)
{
    ensure_qt_application();
    FakePrograms programs;
    programs.add("xdg-open", 0);
    programs.add("dbus-send", 0);
    TempDir files;
    // One path is a file that does not exist inside a real temp dir; the other is the empty
    // string.
    for (const std::string& path : {(files / "missing.mp3").string(), std::string()}) {
        std::optional<bool> outcome;
        // The refusal is synchronous, yet the callback still runs, with false.
        EXPECT_FALSE(show_in_folder(path, [&](bool shown) { outcome = shown; })) << path;
        ASSERT_TRUE(pump_events_until([&] { return outcome.has_value(); })) << path;
        EXPECT_FALSE(*outcome) << path;
    }
    EXPECT_FALSE(programs.ran("dbus-send"));
    EXPECT_FALSE(programs.ran("xdg-open"));
}
