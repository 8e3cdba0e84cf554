/*
 * Tests set_desktop_wallpaper across desktop sessions: each case sets XDG_CURRENT_DESKTOP, DISPLAY
 * and XDG_SESSION_TYPE for the one call, supplies fake programs through FakePrograms, and compares
 * the arguments those programs recorded with what that desktop's tool is expected to receive. The
 * picture is first copied into the copies directory under a name taken from the md5 of its
 * content, and the desktop is told that copy rather than the original. Further tests cover tools
 * that fail or are absent, input that is not a picture, replacing an old copy, Hyprland and Plasma
 * tool choice, the time limit on programs that never end, and a swaybg left running.
 */
#include "data/file_paths.h"
#include "data/md5.h"
#include "platform/desktop_wallpaper.h"
#include "platform/file_uri.h"
#include "support/fake_programs.h"
#include "support/fake_wallpaper_catalogue.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

using ProgramArguments = std::vector<std::string>;

// Every run's arguments, one a line, as the stand-ins record them.
std::string recorded(const std::vector<ProgramArguments>& runs)
{
    // Runs are not separated, so {"a","b"} and {"a"},{"b"} give the same text; only the order of
    // arguments across runs is compared.
    std::string text;
    for (const auto& run : runs)
        for (const auto& argument : run)
            text += argument + "\n";
    return text;
}

// The value the Plasma script writes for `key` ("" when it writes none): the text after
// writeConfig("KEY", up to its closing parenthesis.
std::string plasma_config(const std::string& script, const std::string& key)
{
    // For key "FillMode" and a script holding writeConfig("FillMode", 0); the result is "0". If no
    // ");" follows, find gives npos and the rest of the script is returned.
    const std::string call = "writeConfig(\"" + key + "\", ";
    const auto at = script.find(call);
    if (at == std::string::npos)
        return "";
    const auto from = at + call.size();
    return script.substr(from, script.find(");", from) - from);
}

// Adds a stand-in `name` that records its arguments and process id, then never exits by itself;
// its path.
std::string add_never_ending(const FakePrograms& programs, const std::string& name)
{
    const std::string base = programs.add(name, 0);
    // exec replaces the shell with sleep under the same process id, so the id recorded from $$ is
    // the process that running() later probes.
    std::ofstream(base) << "#!/bin/sh\n"
                        << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << base
                        << ".runs'\n"
                        << "echo $$ >> '" << base << ".pids'\n"
                        << "exec /bin/sleep 600\n";
    return base;
}

// The process ids the never-ending stand-in at `base` had, oldest first.
std::vector<pid_t> started(const std::string& base)
{
    std::vector<pid_t> pids;
    // A missing .pids file reads as empty; reading stops at the first token that is not a number.
    std::istringstream lines(read_file(base + ".pids").value_or(""));
    for (pid_t pid = 0; lines >> pid;)
        pids.push_back(pid);
    return pids;
}

// Adds a stand-in `name` that records its arguments and prints `answer` when its first argument
// is `asked`, else `otherwise`.
void add_answering(const FakePrograms& programs, const std::string& name, const std::string& asked,
                   const std::string& answer, const std::string& otherwise)
{
    const std::string base = programs.add(name, 0);
    // Both answers go into files printed with cat, so JSON or quotes in them never need shell
    // quoting; only `asked` and `base` appear inside the script's single quotes.
    std::ofstream(base + ".answer") << answer;
    std::ofstream(base + ".otherwise") << otherwise;
    std::ofstream(base) << "#!/bin/sh\n"
                        << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << base
                        << ".runs'\n"
                        << "if [ \"$1\" = '" << asked << "' ]; then /bin/cat '" << base
                        << ".answer'; else /bin/cat '" << base << ".otherwise'; fi\n";
}

bool running(pid_t pid)
{
    // Signal 0 checks only that the id exists; a child that has ended but not been reaped still
    // answers 0, so false also means it was reaped.
    return kill(pid, 0) == 0;
}

// Two of the four properties end in last-image, one per monitor; the XFCE case expects last-image
// and image-style set for exactly those two monitors and nothing for the other two lines.
constexpr const char* xfce_listing = "/backdrop/screen0/monitorHDMI-1/workspace0/color-style\n"
                                     "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n"
                                     "/backdrop/screen0/monitoreDP-1/workspace0/last-image\n"
                                     "/backdrop/single-workspace-mode\n";

class DesktopWallpaperTest : public testing::Test
{
protected:
    // Every test starts with catalogue picture 3 at picture_.
    DesktopWallpaperTest() { write_file(picture_.string(), FakeWallpaperCatalogue::picture(3)); }

    // Sets the picture in a session of `desktop`; "x11" sessions have a display, "wayland" ones
    // say so, others have neither.
    bool set_on(const char* desktop, int style, const std::string& session = {}) const
    {
        // "wayland" sets XDG_SESSION_TYPE with no DISPLAY, "x11" also sets DISPLAY to ":99", and
        // an empty session sets neither.
        const ScopedEnvironment current("XDG_CURRENT_DESKTOP", desktop);
        const ScopedEnvironment display(
            "DISPLAY", session == "x11" ? std::optional<std::string>(":99") : std::nullopt);
        const ScopedEnvironment type("XDG_SESSION_TYPE", session.empty()
                                                             ? std::nullopt
                                                             : std::optional<std::string>(session));
        return set_desktop_wallpaper(picture_.string(), style, copies_.string());
    }

    // The copy the desktops are given of wallpaper n: named by the picture's content.
    std::string copy_of(int wallpaper) const
    {
        return (copies_ /
                ("wallpaper-" + md5_hex(FakeWallpaperCatalogue::picture(wallpaper), false, true) +
                 ".jpg"))
            .string();
    }

    // The copies the desktop was given.
    std::vector<std::string> copies() const
    {
        std::vector<std::string> found;
        std::error_code error;
        // The error_code overload gives an empty list instead of throwing when the copies
        // directory was never made.
        for (const auto& entry : fs::directory_iterator(copies_, error))
            found.push_back(entry.path().string());
        return found;
    }

    // Declared first so it is built before picture_ and copies_, which are made from it; members
    // are initialised in declaration order.
    TempDir dir_;
    fs::path picture_ = dir_ / "3.jpg";
    fs::path copies_ = dir_ / "Data" / "DesktopWallpaper";
};

} // namespace

TEST_F(DesktopWallpaperTest, EachDesktopIsToldThePictureAndItsPlacement)
{
    // The name of the copy the desktops get comes from the picture's content.
    const std::string copy = copy_of(3);
    const std::string uri = file_uri(copy);
    const std::string gnome = "org.gnome.desktop.background";
    const std::string cinnamon = "org.cinnamon.desktop.background";
    const std::string xfce_head = "/backdrop/screen0/monitorHDMI-1/workspace0";
    const std::string xfce_laptop = "/backdrop/screen0/monitoreDP-1/workspace0";
    struct Case
    {
        const char* desktop;
        const char* session;
        int style;
        // The stand-ins there are, with what they print.
        std::map<std::string, std::string> programs;
        std::string program;
        std::vector<ProgramArguments> runs;
    };
    // One style number maps to each desktop's own placement word: style 2 is "stretched" for
    // GNOME, "stretch" for pcmanfm, image-style 3 for XFCE and --bg-scale for feh. GNOME-based
    // sessions also get picture-uri-dark, MATE gets a path instead of a URI, and in the i3 case
    // feh is used although nitrogen is present too.
    const Case cases[] = {
        {"GNOME",
         "",
         2,
         {{"gsettings", ""}},
         "gsettings",
         {{"set", gnome, "picture-uri", uri},
          {"set", gnome, "picture-options", "stretched"},
          {"set", gnome, "picture-uri-dark", uri}}},
        {"ubuntu:GNOME",
         "",
         7,
         {{"gsettings", ""}},
         "gsettings",
         {{"set", gnome, "picture-uri", uri},
          {"set", gnome, "picture-options", "wallpaper"},
          {"set", gnome, "picture-uri-dark", uri}}},
        {"Budgie:GNOME",
         "wayland",
         4,
         {{"gsettings", ""}},
         "gsettings",
         {{"set", gnome, "picture-uri", uri},
          {"set", gnome, "picture-options", "zoom"},
          {"set", gnome, "picture-uri-dark", uri}}},
        {"X-Cinnamon",
         "x11",
         2,
         {{"gsettings", ""}},
         "gsettings",
         {{"set", cinnamon, "picture-uri", uri},
          {"set", cinnamon, "picture-options", "stretched"}}},
        {"MATE",
         "",
         1,
         {{"gsettings", ""}},
         "gsettings",
         {{"set", "org.mate.background", "picture-filename", copy},
          {"set", "org.mate.background", "picture-options", "centered"}}},
        {"KDE",
         "",
         3,
         {{"plasma-apply-wallpaperimage", ""}},
         "plasma-apply-wallpaperimage",
         {{copy}}},
        {"XFCE",
         "",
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
        {"LXQt",
         "x11",
         4,
         {{"pcmanfm-qt", ""}},
         "pcmanfm-qt",
         {{"--set-wallpaper", copy, "--wallpaper-mode", "zoom"}}},
        {"LXDE",
         "x11",
         2,
         {{"pcmanfm", ""}},
         "pcmanfm",
         {{"--set-wallpaper", copy, "--wallpaper-mode", "stretch"}}},
        {"Deepin",
         "x11",
         3,
         {{"gsettings", ""}},
         "gsettings",
         {{"set", "com.deepin.wrap.gnome.desktop.background", "picture-uri", uri},
          {"set", "com.deepin.wrap.gnome.desktop.background", "picture-options", "scaled"}}},
        {"sway",
         "wayland",
         3,
         {{"swww", ""}},
         "swww",
         {{"query"}, {"img", copy, "--resize", "fit"}}},
        {"", "wayland", 1, {{"swww", ""}}, "swww", {{"query"}, {"img", copy, "--resize", "no"}}},
        {"i3", "x11", 2, {{"feh", ""}, {"nitrogen", ""}}, "feh", {{"--bg-scale", copy}}},
        {"", "x11", 5, {{"feh", ""}}, "feh", {{"--bg-fill", "--no-xinerama", copy}}},
        {"openbox",
         "x11",
         4,
         {{"nitrogen", ""}},
         "nitrogen",
         {{"--set-zoom-fill", copy, "--save"}}},
    };
    for (const auto& c : cases) {
        // A fresh FakePrograms per case, so recorded runs never carry over between desktops.
        const FakePrograms programs;
        for (const auto& [name, output] : c.programs)
            programs.add(name, 0, output);
        EXPECT_TRUE(set_on(c.desktop, c.style, c.session)) << c.desktop << " " << c.style;
        EXPECT_EQ(programs.arguments_of_every_run(c.program), recorded(c.runs))
            << c.desktop << " " << c.style;
        // The picture never changes, so every case leaves the same single copy, byte for byte the
        // picture.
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
        // Each fake program's exit status and output; an empty map means no tool is present.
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
        // Every case ends false: a failing tool, a missing tool, an XFCE listing with no
        // last-image property, or no desktop with no display.
        EXPECT_FALSE(set_on(c.desktop, 2)) << c.name;
    }
}

TEST_F(DesktopWallpaperTest, OnlyPicturesAreSet)
{
    const FakePrograms programs;
    programs.add("gsettings", 0);
    // Non-picture bytes must be refused before any program runs and before anything is copied.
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
    // Setting the same picture again keeps the one copy under the same name.
    EXPECT_EQ(copies(), first) << "the same picture keeps its copy";

    // New content gives a new md5 name; the old copy is removed and gsettings is given the URI of
    // the new one.
    write_file(picture_.string(), FakeWallpaperCatalogue::picture(4));
    ASSERT_TRUE(set_on("GNOME", 2));
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_NE(copies(), first);
    EXPECT_EQ(read_file(copies()[0]), FakeWallpaperCatalogue::picture(4));
    EXPECT_NE(programs.arguments("gsettings").find(file_uri(copies()[0])), std::string::npos);
}

TEST_F(DesktopWallpaperTest, HyprlandGetsThePictureOnEveryMonitorFromHyprpaper)
{
    const std::string copy = copy_of(3);
    const std::string monitors = R"([{"id": 0, "name": "DP-1"}, {"id": 1, "name": "HDMI-A-1"}])";
    struct Case
    {
        const char* name;
        int style;
        // What hyprctl answers to hyprpaper: "ok" when it runs.
        std::string hyprpaper_answer;
        std::string hyprctl_runs;
        std::string swww_runs;
    };
    // With hyprpaper answering "ok": preload, list monitors as JSON, set each monitor in listed
    // order, then unload unused; style 3 prefixes "contain:". Any other answer stops after preload
    // and falls back to swww, with style 2 as crop.
    const Case cases[] = {
        {"hyprpaper runs", 2, "ok\n",
         "hyprpaper\npreload\n" + copy + "\nmonitors\n-j\nhyprpaper\nwallpaper\nDP-1," + copy +
             "\nhyprpaper\nwallpaper\nHDMI-A-1," + copy + "\nhyprpaper\nunload\nunused\n",
         ""},
        {"contained", 3, "ok\n",
         "hyprpaper\npreload\n" + copy +
             "\nmonitors\n-j\nhyprpaper\nwallpaper\nDP-1,contain:" + copy +
             "\nhyprpaper\nwallpaper\nHDMI-A-1,contain:" + copy + "\nhyprpaper\nunload\nunused\n",
         ""},
        {"no hyprpaper: swww", 2, "Couldn't connect to /tmp/hypr/.hyprpaper.sock. (3)\n",
         "hyprpaper\npreload\n" + copy + "\n", "query\nimg\n" + copy + "\n--resize\ncrop\n"},
    };
    for (const auto& c : cases) {
        const FakePrograms programs;
        // hyprctl prints the monitor list only when its first argument is "monitors", and the
        // hyprpaper answer for every other call.
        add_answering(programs, "hyprctl", "monitors", monitors, c.hyprpaper_answer);
        programs.add("swww", 0);
        EXPECT_TRUE(set_on("Hyprland", c.style, "wayland")) << c.name;
        EXPECT_EQ(programs.arguments_of_every_run("hyprctl"), c.hyprctl_runs) << c.name;
        EXPECT_EQ(programs.arguments_of_every_run("swww"), c.swww_runs) << c.name;
    }
}

TEST_F(DesktopWallpaperTest, PlasmaGetsItsScriptThroughTheFirstDBusToolThereIs)
{
    const std::string copy = copy_of(3);
    struct Case
    {
        std::vector<std::string> tools;
        std::string used;
        std::string call;
    };
    const std::string method =
        "org.kde.plasmashell\n/PlasmaShell\norg.kde.PlasmaShell.evaluateScript\n";
    // Tools are tried in the order qdbus6, qdbus, dbus-send, and only the first one present runs;
    // dbus-send takes the script appended to "string:".
    const Case cases[] = {
        {{"qdbus6", "qdbus", "dbus-send"}, "qdbus6", method},
        {{"qdbus", "dbus-send"}, "qdbus", method},
        {{"dbus-send"},
         "dbus-send",
         "--session\n--type=method_call\n--print-reply\n--dest=org.kde.plasmashell\n/"
         "PlasmaShell\norg.kde.PlasmaShell.evaluateScript\nstring:"},
    };
    for (const auto& c : cases) {
        const FakePrograms programs;
        for (const auto& tool : c.tools)
            programs.add(tool, 0);
        ASSERT_TRUE(set_on("KDE:plasma", 2)) << c.used;
        for (const auto& tool : c.tools)
            EXPECT_EQ(programs.ran(tool), tool == c.used) << tool;
        const std::string arguments = programs.arguments(c.used);
        EXPECT_EQ(arguments.substr(0, c.call.size()), c.call) << c.used;
        const std::string script = arguments.substr(c.call.size());
        EXPECT_EQ(plasma_config(script, "Image"), "\"" + file_uri(copy) + "\"") << c.used;
        // Style 2 gives FillMode 0, and Image is the copy's file URI in double quotes.
        EXPECT_EQ(plasma_config(script, "FillMode"), "0") << c.used << ": stretched";
    }
}

TEST_F(DesktopWallpaperTest, AProgramThatNeverEndsIsEndedAtTheTimeLimitAndIsAFailure)
{
    const FakePrograms programs;
    const std::string gsettings = add_never_ending(programs, "gsettings");
    EXPECT_FALSE(set_on("GNOME", 2));
    // Checked after the call returns: exactly one start, and that process already ended and
    // reaped.
    const std::vector<pid_t> pids = started(gsettings);
    ASSERT_EQ(pids.size(), 1u);
    EXPECT_FALSE(running(pids[0]));
}

TEST_F(DesktopWallpaperTest, SwaybgKeepsRunningAndTheOneBeforeItIsEnded)
{
    const FakePrograms programs;
    const std::string swaybg = add_never_ending(programs, "swaybg");
    ASSERT_TRUE(set_on("sway", 2, "wayland"));
    // swaybg is left running in the background and may not have written its id yet, so the test
    // waits for it.
    ASSERT_TRUE(wait_until([&] { return started(swaybg).size() == 1; }));
    const pid_t first = started(swaybg)[0];
    EXPECT_TRUE(running(first));

    write_file(picture_.string(), FakeWallpaperCatalogue::picture(4));
    ASSERT_TRUE(set_on("sway", 1, "wayland"));
    ASSERT_TRUE(wait_until([&] { return started(swaybg).size() == 2; }));
    const pid_t second = started(swaybg)[1];
    EXPECT_TRUE(running(second));
    EXPECT_FALSE(running(first));
    // Style 2 gives "stretch" and style 1 "center"; the second run names the new picture's copy,
    // the only one left.
    EXPECT_EQ(programs.arguments_of_every_run("swaybg"),
              "-i\n" + copy_of(3) + "\n-m\nstretch\n-i\n" + copies()[0] + "\n-m\ncenter\n");

    // A swaybg that cannot show the picture exits at once: a failure, and the shown one stays.
    programs.add("swaybg", 1);
    EXPECT_FALSE(set_on("sway", 2, "wayland"));
    EXPECT_TRUE(running(second));
    // Ends and reaps the remaining swaybg so it does not outlive the test.
    kill(second, SIGKILL);
    waitpid(second, nullptr, 0);
}
