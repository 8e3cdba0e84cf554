#include "data/file_paths.h"
#include "data/md5.h"
#include "platform/desktop_wallpaper.h"
#include "platform/file_uri.h"
#include "support/fake_programs.h"
#include "support/fake_wallpaper_catalogue.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;

namespace {

using ProgramArguments = std::vector<std::string>;

// Every run's arguments, one a line, as the stand-ins record them.
std::string recorded(const std::vector<ProgramArguments>& runs)
{
    std::string text;
    for (const auto& run : runs)
        for (const auto& argument : run)
            text += argument + "\n";
    return text;
}

// The plasmashell script that sets `uri` with `fill_mode` on every desktop.
std::string plasma_script(const std::string& uri, int fill_mode)
{
    return "var all = desktops();\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "    var d = all[i];\n"
           "    d.wallpaperPlugin = \"org.kde.image\";\n"
           "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    d.writeConfig(\"Image\", \"" +
           uri + "\");\n    d.writeConfig(\"FillMode\", " + std::to_string(fill_mode) + ");\n}\n";
}

constexpr const char* xfce_listing = "/backdrop/screen0/monitorHDMI-1/workspace0/color-style\n"
                                     "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n"
                                     "/backdrop/screen0/monitoreDP-1/workspace0/last-image\n"
                                     "/backdrop/single-workspace-mode\n";

class DesktopWallpaperTest : public testing::Test
{
protected:
    DesktopWallpaperTest() { write_file(picture_.string(), FakeWallpaperCatalogue::picture(3)); }

    bool set_on(const char* desktop, int style) const
    {
        const ScopedEnvironment current("XDG_CURRENT_DESKTOP", desktop);
        const ScopedEnvironment no_display("DISPLAY", std::nullopt);
        return set_desktop_wallpaper(picture_.string(), style, copies_.string());
    }

    // The copies the desktop was given.
    std::vector<std::string> copies() const
    {
        std::vector<std::string> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(copies_, error))
            found.push_back(entry.path().string());
        return found;
    }

    TempDir dir_;
    fs::path picture_ = dir_ / "3.jpg";
    fs::path copies_ = dir_ / "Data" / "DesktopWallpaper";
};

} // namespace

TEST_F(DesktopWallpaperTest, EachDesktopIsToldThePictureAndItsPlacement)
{
    // The name of the copy the desktops get comes from the picture's content.
    const std::string copy =
        (copies_ /
         ("wallpaper-" + md5_hex(FakeWallpaperCatalogue::picture(3), false, true) + ".jpg"))
            .string();
    const std::string uri = file_uri(copy);
    const std::string gnome = "org.gnome.desktop.background";
    const std::string cinnamon = "org.cinnamon.desktop.background";
    const std::string xfce_head = "/backdrop/screen0/monitorHDMI-1/workspace0";
    const std::string xfce_laptop = "/backdrop/screen0/monitoreDP-1/workspace0";
    struct Case
    {
        const char* desktop;
        int style;
        // The stand-ins there are, with what they print.
        std::map<std::string, std::string> programs;
        std::string program;
        std::vector<ProgramArguments> runs;
    };
    const Case cases[] = {
        {"GNOME",
         2,
         {{"gsettings", ""}},
         "gsettings",
         {{"set", gnome, "picture-uri", uri},
          {"set", gnome, "picture-options", "stretched"},
          {"set", gnome, "picture-uri-dark", uri}}},
        {"ubuntu:GNOME",
         7,
         {{"gsettings", ""}},
         "gsettings",
         {{"set", gnome, "picture-uri", uri},
          {"set", gnome, "picture-options", "wallpaper"},
          {"set", gnome, "picture-uri-dark", uri}}},
        {"Budgie:GNOME",
         4,
         {{"gsettings", ""}},
         "gsettings",
         {{"set", gnome, "picture-uri", uri},
          {"set", gnome, "picture-options", "zoom"},
          {"set", gnome, "picture-uri-dark", uri}}},
        {"X-Cinnamon",
         2,
         {{"gsettings", ""}},
         "gsettings",
         {{"set", cinnamon, "picture-uri", uri},
          {"set", cinnamon, "picture-options", "stretched"}}},
        {"MATE",
         1,
         {{"gsettings", ""}},
         "gsettings",
         {{"set", "org.mate.background", "picture-filename", copy},
          {"set", "org.mate.background", "picture-options", "centered"}}},
        {"KDE",
         2,
         {{"qdbus", ""}, {"plasma-apply-wallpaperimage", ""}},
         "qdbus",
         {{"org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript",
           plasma_script(uri, 0)}}},
        {"KDE", 3, {{"plasma-apply-wallpaperimage", ""}}, "plasma-apply-wallpaperimage", {{copy}}},
        {"XFCE",
         2,
         {{"xfconf-query", xfce_listing}},
         "xfconf-query",
         {{"-c", "xfce4-desktop", "-l"},
          {"-c", "xfce4-desktop", "-p", xfce_head + "/last-image", "-n", "-t", "string", "-s",
           copy},
          {"-c", "xfce4-desktop", "-p", xfce_head + "/image-style", "-n", "-t", "int", "-s", "3"},
          {"-c", "xfce4-desktop", "-p", xfce_laptop + "/last-image", "-n", "-t", "string", "-s",
           copy},
          {"-c", "xfce4-desktop", "-p", xfce_laptop + "/image-style", "-n", "-t", "int", "-s",
           "3"}}},
    };
    for (const auto& c : cases) {
        const FakePrograms programs;
        for (const auto& [name, output] : c.programs)
            programs.add(name, 0, output);
        EXPECT_TRUE(set_on(c.desktop, c.style)) << c.desktop << " " << c.style;
        EXPECT_EQ(programs.arguments_of_every_run(c.program), recorded(c.runs))
            << c.desktop << " " << c.style;
        EXPECT_EQ(copies(), std::vector<std::string>{copy}) << c.desktop;
        EXPECT_EQ(read_file(copy), read_file(picture_.string())) << c.desktop;
    }
}

TEST_F(DesktopWallpaperTest, ADesktopThatRefusesIsAFailure)
{
    struct Case
    {
        const char* name;
        const char* desktop;
        std::map<std::string, std::pair<int, std::string>> programs;
    };
    const Case cases[] = {
        {"gsettings fails", "GNOME", {{"gsettings", {1, ""}}}},
        {"no gsettings", "MATE", {}},
        {"both Plasma tools fail",
         "KDE",
         {{"qdbus", {1, ""}}, {"plasma-apply-wallpaperimage", {1, ""}}}},
        {"no Plasma tool", "KDE", {}},
        {"XFCE lists no picture property",
         "XFCE",
         {{"xfconf-query", {0, "/backdrop/single-workspace-mode\n"}}}},
        {"xfconf-query fails", "XFCE", {{"xfconf-query", {1, xfce_listing}}}},
        {"no desktop and no X display", "", {}},
    };
    for (const auto& c : cases) {
        const FakePrograms programs;
        for (const auto& [name, outcome] : c.programs)
            programs.add(name, outcome.first, outcome.second);
        EXPECT_FALSE(set_on(c.desktop, 2)) << c.name;
    }
}

TEST_F(DesktopWallpaperTest, OnlyPicturesAreSet)
{
    const FakePrograms programs;
    programs.add("gsettings", 0);
    write_file(picture_.string(), "<html>not found</html>");
    EXPECT_FALSE(set_on("GNOME", 2));
    EXPECT_FALSE(programs.ran("gsettings"));
    EXPECT_TRUE(copies().empty());
}

TEST_F(DesktopWallpaperTest, ANewPictureGetsANewCopyAndTheOldOneGoes)
{
    const FakePrograms programs;
    programs.add("gsettings", 0);
    ASSERT_TRUE(set_on("GNOME", 2));
    const std::vector<std::string> first = copies();
    ASSERT_TRUE(set_on("GNOME", 2));
    EXPECT_EQ(copies(), first) << "the same picture keeps its copy";

    write_file(picture_.string(), FakeWallpaperCatalogue::picture(4));
    ASSERT_TRUE(set_on("GNOME", 2));
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_NE(copies(), first);
    EXPECT_EQ(read_file(copies()[0]), FakeWallpaperCatalogue::picture(4));
    EXPECT_NE(programs.arguments("gsettings").find(file_uri(copies()[0])), std::string::npos);
}
