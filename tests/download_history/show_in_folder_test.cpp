#include "data/file_paths.h"
#include "platform/show_in_folder.h"
#include "support/qt_test_application.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder of stand-ins for dbus-send and xdg-open, first on PATH while it lives. Each program
// writes its arguments, one a line, to <name>.args and exits with the code it was made with.
class FakePrograms
{
public:
    FakePrograms() : old_path_(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        ::setenv("PATH", dir_.path().c_str(), 1);
    }
    ~FakePrograms() { ::setenv("PATH", old_path_.c_str(), 1); }

    void add(const std::string& name, int exit_code) const
    {
        const auto script = dir_ / name;
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                              << (dir_ / (name + ".args")).string() << ".tmp\n/bin/mv "
                              << (dir_ / (name + ".args")).string() << ".tmp "
                              << (dir_ / (name + ".args")).string() << "\nexit " << exit_code
                              << "\n";
        fs::permissions(script, fs::perms::owner_all);
    }

    // The arguments `name` was started with, once it has run; empty when it did not run.
    std::string arguments(const std::string& name, int wait_ms) const
    {
        const auto file = (dir_ / (name + ".args")).string();
        QElapsedTimer waited;
        waited.start();
        while (!fs::exists(file) && waited.elapsed() < wait_ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return read_file(file).value_or("");
    }

private:
    TempDir dir_;
    std::string old_path_;
};

} // namespace

TEST(ShowInFolder, AsksTheFileManagerAndOpensTheFolderWhenThatFails)
{
    ensure_qt_application();
    TempDir files;
    const std::string folder = (files / "歌 a,b").string();
    fs::create_directories(folder);
    std::ofstream(folder + "/x y.mp3") << "music";
    const std::string folder_uri = "file://" + files.path().string() + "/%E6%AD%8C%20a%2Cb";

    struct Case
    {
        const char* what;
        std::string path;
        int dbus_exit; // -1: no dbus-send at all
        std::string shown_uri;
        std::string opened_folder;
    };
    const Case cases[] = {
        {"file shown", folder + "/x y.mp3", 0, folder_uri + "/x%20y.mp3", ""},
        {"folder shown", folder + "/", 0, folder_uri, ""},
        {"call failed", folder + "/x y.mp3", 1, folder_uri + "/x%20y.mp3", folder},
        {"no dbus-send", folder + "/", -1, "", files.path().string()},
    };
    for (const auto& c : cases) {
        FakePrograms programs;
        programs.add("xdg-open", 0);
        if (c.dbus_exit >= 0)
            programs.add("dbus-send", c.dbus_exit);
        EXPECT_TRUE(show_in_folder(c.path)) << c.what;

        const std::string call = programs.arguments("dbus-send", c.shown_uri.empty() ? 0 : 5000);
        if (!c.shown_uri.empty()) {
            EXPECT_EQ(call, "--session\n--print-reply\n--reply-timeout=10000\n"
                            "--dest=org.freedesktop.FileManager1\n/org/freedesktop/FileManager1\n"
                            "org.freedesktop.FileManager1.ShowItems\narray:string:" +
                                c.shown_uri + "\nstring:\n")
                << c.what;
        }
        // Without a fallback, give a wrong one the time to show up.
        const std::string opened =
            programs.arguments("xdg-open", c.opened_folder.empty() ? 500 : 5000);
        EXPECT_EQ(opened, c.opened_folder.empty() ? "" : c.opened_folder + "\n") << c.what;
    }
}

TEST(ShowInFolder, AMissingPathShowsNothing)
{
    ensure_qt_application();
    FakePrograms programs;
    programs.add("xdg-open", 0);
    programs.add("dbus-send", 0);
    TempDir files;
    EXPECT_FALSE(show_in_folder((files / "missing.mp3").string()));
    EXPECT_FALSE(show_in_folder(""));
    EXPECT_EQ(programs.arguments("dbus-send", 300), "");
    EXPECT_EQ(programs.arguments("xdg-open", 0), "");
}
