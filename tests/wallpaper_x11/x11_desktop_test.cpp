/*
 * Runs the platform desktop code against a virtual X server and checks what each wallpaper call
 * leaves on screen. X11DesktopTest gives one 1024x768 screen, while X11MonitorsTest splits a
 * 1600x600 screen into two 800-wide monitors before each test. Each test writes a catalogue
 * picture into a temporary directory and passes it to set_desktop_wallpaper, set_monitor_wallpaper
 * or DesktopPreview. It then reads back root pixmap properties, window geometry and pixel colours.
 * Colours are compared with the picture's top-left pixel within a small tolerance.
 * Desktop-specific cases add fake helper programs and environment variables only for their own
 * scope.
 */
#include "data/file_paths.h"
#include "data/md5.h"
#include "platform/desktop_preview.h"
#include "platform/desktop_wallpaper.h"
#include "support/fake_programs.h"
#include "support/fake_wallpaper_catalogue.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"

#include <QColor>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The screen size that the whole-screen geometry checks compare against.
constexpr int screen_width = 1024;
constexpr int screen_height = 768;

// Whether two colours differ by little more than JPEG and scaling make of one colour.
bool close_to(QRgb shown, QRgb expected)
{
    // Each channel may differ by up to 12 of 255. For example, shown (200,100,50) against expected
    // (210,95,60) passes with differences of 10, 5 and 10, but a difference of 13 on any one
    // channel fails.
    return std::abs(qRed(shown) - qRed(expected)) <= 12 &&
           std::abs(qGreen(shown) - qGreen(expected)) <= 12 &&
           std::abs(qBlue(shown) - qBlue(expected)) <= 12;
}

// The colour wallpaper n has at the top of its picture.
QRgb top_colour(int wallpaper)
{
    // Decodes the catalogue's generated picture bytes and reads pixel (0,0). The tests compare
    // this with a pixel sampled 5 pixels in from a screen or monitor corner.
    return QImage::fromData(QByteArray::fromStdString(FakeWallpaperCatalogue::picture(wallpaper)))
        .pixel(0, 0);
}

// Saves a screenshot for a look check only; the result of save() is ignored, so a failed write
// never fails a test.
void save_screenshot(const QImage& image, const std::string& name)
{
    // TARNEL_SCREENSHOT_DIR comes from the build; the directory is created on every call so the
    // first save finds it in place.
    std::filesystem::create_directories(TARNEL_SCREENSHOT_DIR);
    image.save(QString::fromStdString(std::string(TARNEL_SCREENSHOT_DIR) + "/" + name + ".png"));
}

class X11DesktopTest : public testing::Test
{
protected:
    // Every test needs the display; an assertion failure in SetUp stops the test before its body
    // runs.
    void SetUp() override { ASSERT_TRUE(x_.running()) << "Xvfb did not start"; }

    std::string picture_file(int wallpaper) const
    {
        // Writes <temp>/<n>.jpg on each call, overwriting any earlier copy, and returns its path
        // for the desktop calls.
        const std::string path = (dir_ / (std::to_string(wallpaper) + ".jpg")).string();
        write_file(path, FakeWallpaperCatalogue::picture(wallpaper));
        return path;
    }

    // Declared before the display, so the temporary directory is built first and outlives the X
    // server's teardown.
    TempDir dir_;
    XvfbDisplay x_{screen_width, screen_height};
    // No feh or nitrogen: the program draws the root window itself.
    FakePrograms no_programs_;
};

} // namespace

TEST_F(X11DesktopTest, PlainX11GetsThePictureAsTheRootPixmap)
{
    // The directory where the desktop code keeps its copies; the same one is passed to both calls,
    // together with the argument 2 as it stands.
    const std::string copies = (dir_ / "Data" / "DesktopWallpaper").string();
    ASSERT_TRUE(set_desktop_wallpaper(picture_file(1), 2, copies));
    // The test takes a zero id as no root pixmap having been set.
    const unsigned long first = x_.root_pixmap("_XROOTPMAP_ID");
    ASSERT_NE(first, 0u);
    // Both root properties must name the same pixmap, and that pixmap must cover the full 1024x768
    // screen.
    EXPECT_EQ(x_.root_pixmap("ESETROOT_PMAP_ID"), first);
    EXPECT_EQ(x_.geometry(first), (XvfbDisplay::Geometry{0, 0, screen_width, screen_height}));
    const QImage shown = x_.screen();
    // The sampled point is 5 pixels in from the top-left corner, so it must show the picture's top
    // colour.
    EXPECT_TRUE(close_to(shown.pixel(5, 5), top_colour(1)));
    save_screenshot(shown, "wallpaper_x11_root");

    // The next picture replaces the pixmap, and the one before is freed.
    ASSERT_TRUE(set_desktop_wallpaper(picture_file(2), 2, copies));
    // A second call must publish a new pixmap id rather than reuse the first one.
    const unsigned long second = x_.root_pixmap("_XROOTPMAP_ID");
    EXPECT_NE(second, first);
    // An empty Geometry for the old id is how the test sees that the first pixmap no longer exists
    // on the server.
    EXPECT_EQ(x_.geometry(first), XvfbDisplay::Geometry{});
    EXPECT_TRUE(close_to(x_.screen().pixel(5, 5), top_colour(2)));
}

// Opening twice must leave one desktop window, not two, and that window shows the second picture.
TEST_F(X11DesktopTest, ThePreviewIsOneDesktopWindowOverTheScreen)
{
    DesktopPreview preview;
    ASSERT_TRUE(DesktopPreview::available());
    // The point (100,100) lies on the only screen, so the preview must cover all of it.
    ASSERT_TRUE(preview.open(FakeWallpaperCatalogue::picture(3), 100, 100));
    ASSERT_TRUE(preview.open(FakeWallpaperCatalogue::picture(4), 100, 100));
    const auto shown = x_.desktop_windows();
    ASSERT_EQ(shown.size(), 1u);
    // The window found on the display must be the one the preview reports as its own.
    EXPECT_EQ(shown[0], preview.window_id());
    EXPECT_EQ(x_.geometry(shown[0]), (XvfbDisplay::Geometry{0, 0, screen_width, screen_height}));
    const QImage screen = x_.screen();
    // Sampled at the top middle of the screen, where picture 4's top colour should show.
    EXPECT_TRUE(close_to(screen.pixel(screen_width / 2, 5), top_colour(4)));
    save_screenshot(screen, "wallpaper_x11_preview");

    // Closing must both clear the preview's own state and remove its window from the display.
    preview.close();
    EXPECT_FALSE(preview.is_open());
    EXPECT_TRUE(x_.desktop_windows().empty());
}

TEST_F(X11DesktopTest, AWaylandSessionHasNoDesktopLayer)
{
    // Scoped to this test: with the session marked as Wayland, available() is false and open()
    // fails even though Xvfb is running, and no window appears.
    const ScopedEnvironment wayland("XDG_SESSION_TYPE", "wayland");
    DesktopPreview preview;
    EXPECT_FALSE(DesktopPreview::available());
    EXPECT_FALSE(preview.open(FakeWallpaperCatalogue::picture(3), 0, 0));
    EXPECT_TRUE(x_.desktop_windows().empty());
}

class X11MonitorsTest : public testing::Test
{
protected:
    // Runs before each test, so every test starts with the two monitors described by left_ and
    // right_.
    void SetUp() override
    {
        ASSERT_TRUE(x_.running()) << "Xvfb did not start";
        // Left covers x 0 to 799 and right covers x 800 to 1599, both the full 600 pixels high.
        x_.set_monitors({left_, right_});
    }

    std::string picture_file(int wallpaper) const
    {
        const std::string path = (dir_ / (std::to_string(wallpaper) + ".jpg")).string();
        write_file(path, FakeWallpaperCatalogue::picture(wallpaper));
        return path;
    }

    // Checks the pixel 5 pixels in from the monitor's top-left corner against the picture's top
    // colour.
    bool shows(int wallpaper, const XvfbDisplay::Geometry& monitor) const
    {
        return close_to(x_.screen().pixel(monitor.left + 5, monitor.top + 5),
                        top_colour(wallpaper));
    }

    TempDir dir_;
    // The screen is exactly as wide as the two monitors placed side by side.
    XvfbDisplay x_{1600, 600};
    XvfbDisplay::Geometry left_{0, 0, 800, 600};
    XvfbDisplay::Geometry right_{800, 0, 800, 600};
    std::string copies_ = (dir_ / "Data" / "DesktopWallpaper").string();
    // No feh or nitrogen: the program draws the root window itself.
    FakePrograms no_programs_;
};

TEST_F(X11MonitorsTest, EachMonitorKeepsItsOwnPictureInTheRootPixmap)
{
    // The whole-desktop call must put picture 1 on both monitors before any single monitor is
    // changed.
    ASSERT_TRUE(set_desktop_wallpaper(picture_file(1), 2, copies_));
    ASSERT_TRUE(shows(1, left_) && shows(1, right_));

    // The point (1000,300) lies in the right monitor, because 800 <= 1000 < 1600. Only that
    // monitor changes, but the composed root pixmap still spans the full 1600x600.
    ASSERT_TRUE(set_monitor_wallpaper(picture_file(2), 2, copies_, 1000, 300));
    const unsigned long composed = x_.root_pixmap("_XROOTPMAP_ID");
    EXPECT_EQ(x_.geometry(composed), (XvfbDisplay::Geometry{0, 0, 1600, 600}));
    EXPECT_TRUE(shows(1, left_)) << "the other monitor keeps its picture";
    EXPECT_TRUE(shows(2, right_));

    // The point (10,10) picks the left monitor; the right one keeps picture 2 from the previous
    // call.
    ASSERT_TRUE(set_monitor_wallpaper(picture_file(3), 2, copies_, 10, 10));
    EXPECT_TRUE(shows(3, left_));
    EXPECT_TRUE(shows(2, right_));
    save_screenshot(x_.screen(), "wallpaper_x11_two_monitors");

    // x = 1700 is past the screen's width of 1600, so no monitor contains the point and the call
    // reports failure.
    EXPECT_FALSE(set_monitor_wallpaper(picture_file(4), 2, copies_, 1700, 10))
        << "no monitor holds the point";
}

TEST_F(X11MonitorsTest, ThePreviewCoversItsMonitor)
{
    DesktopPreview preview;
    // The point (1200,100) lies in the right monitor, so the preview window takes exactly that
    // monitor's geometry.
    ASSERT_TRUE(preview.open(FakeWallpaperCatalogue::picture(3), 1200, 100));
    EXPECT_EQ(x_.geometry(preview.window_id()), right_);
}

TEST_F(X11MonitorsTest, DesktopsWithAPictureForEachMonitorAreToldTheMonitorOnly)
{
    // The per-monitor copy that each desktop is expected to receive: a folder for monitor MON-2
    // under the copies directory, with a file named from md5_hex of picture 2's bytes (arguments
    // as they stand).
    const std::string copy =
        (dir_ / "Data" / "DesktopWallpaper" / "monitor-MON-2" /
         ("wallpaper-" + md5_hex(FakeWallpaperCatalogue::picture(2), false, true) + ".jpg"))
            .string();
    // What the fake xfconf-query prints for -l: one last-image property for each monitor.
    const std::string xfce_listing = "/backdrop/screen0/monitorMON-1/workspace0/last-image\n"
                                     "/backdrop/screen0/monitorMON-2/workspace0/last-image\n";
    struct Case
    {
        const char* desktop;
        const char* session;
        std::string program;
        std::string output;
        std::string runs;
    };
    // Each case gives the desktop and session variables, the program to fake, its output, and the
    // arguments of every run joined one per line. Only the MON-2 entries may appear in these
    // arguments, because the point (900,100) lies in the right monitor.
    const Case cases[] = {
        {"XFCE", "x11", "xfconf-query", xfce_listing,
         "-c\nxfce4-desktop\n-l\n"
         "-c\nxfce4-desktop\n-p\n/backdrop/screen0/monitorMON-2/workspace0/last-image\n-n\n-t\n"
         "string\n-s\n" +
             copy +
             "\n-c\nxfce4-desktop\n-p\n/backdrop/screen0/monitorMON-2/workspace0/image-style\n-n\n"
             "-t\nint\n-s\n3\n"},
        {"sway", "wayland", "swww", "",
         "query\nimg\n" + copy + "\n--resize\ncrop\n--outputs\nMON-2\n"},
        {"Hyprland", "wayland", "hyprctl", "ok\n",
         "hyprpaper\npreload\n" + copy + "\nhyprpaper\nwallpaper\nMON-2," + copy +
             "\nhyprpaper\nunload\nunused\n"},
    };
    // Each case gets fresh fake programs and environment variables that end with the iteration, so
    // runs from one desktop never count toward the next.
    for (const auto& c : cases) {
        const FakePrograms programs;
        programs.add(c.program, 0, c.output);
        const ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", c.desktop);
        const ScopedEnvironment session("XDG_SESSION_TYPE", c.session);
        EXPECT_TRUE(set_monitor_wallpaper(picture_file(2), 2, copies_, 900, 100)) << c.desktop;
        EXPECT_EQ(programs.arguments_of_every_run(c.program), c.runs) << c.desktop;
    }

    // Plasma's script picks the desktops of the screen that starts where the monitor does.
    const FakePrograms programs;
    // qdbus exits with 0; the check then looks for the script's test for a screen whose origin is
    // the right monitor's corner (800,0).
    programs.add("qdbus", 0);
    const ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", "KDE");
    EXPECT_TRUE(set_monitor_wallpaper(picture_file(2), 2, copies_, 900, 100));
    EXPECT_NE(programs.arguments("qdbus").find("screenGeometry(d.screen).x == 800 && "
                                               "screenGeometry(d.screen).y == 0"),
              std::string::npos);

    // LXQt sets one picture for every monitor only: setting one monitor fails, and says so.
    programs.add("pcmanfm-qt", 0);
    // Overrides the KDE value set above for the rest of the test; pcmanfm-qt must not even be run,
    // so the failure comes before any program is called.
    const ScopedEnvironment lxqt("XDG_CURRENT_DESKTOP", "LXQt");
    EXPECT_FALSE(set_monitor_wallpaper(picture_file(2), 2, copies_, 900, 100));
    EXPECT_FALSE(programs.ran("pcmanfm-qt"));
}
