#include "data/file_paths.h"
#include "platform/desktop_preview.h"
#include "platform/desktop_wallpaper.h"
#include "support/fake_wallpaper_catalogue.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"

#include <QColor>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

constexpr int screen_width = 1024;
constexpr int screen_height = 768;

// Whether two colours differ by little more than JPEG and scaling make of one colour.
bool close_to(QRgb shown, QRgb expected)
{
    return std::abs(qRed(shown) - qRed(expected)) <= 12 &&
           std::abs(qGreen(shown) - qGreen(expected)) <= 12 &&
           std::abs(qBlue(shown) - qBlue(expected)) <= 12;
}

// The colour wallpaper n has at the top of its picture.
QRgb top_colour(int wallpaper)
{
    return QImage::fromData(QByteArray::fromStdString(FakeWallpaperCatalogue::picture(wallpaper)))
        .pixel(0, 0);
}

void save_screenshot(const QImage& image, const std::string& name)
{
    std::filesystem::create_directories(TARNEL_SCREENSHOT_DIR);
    image.save(QString::fromStdString(std::string(TARNEL_SCREENSHOT_DIR) + "/" + name + ".png"));
}

class X11DesktopTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(x_.running()) << "Xvfb did not start"; }

    std::string picture_file(int wallpaper) const
    {
        const std::string path = (dir_ / (std::to_string(wallpaper) + ".jpg")).string();
        write_file(path, FakeWallpaperCatalogue::picture(wallpaper));
        return path;
    }

    TempDir dir_;
    XvfbDisplay x_{screen_width, screen_height};
};

} // namespace

TEST_F(X11DesktopTest, PlainX11GetsThePictureAsTheRootPixmap)
{
    const std::string copies = (dir_ / "Data" / "DesktopWallpaper").string();
    ASSERT_TRUE(set_desktop_wallpaper(picture_file(1), 2, copies));
    const unsigned long first = x_.root_pixmap("_XROOTPMAP_ID");
    ASSERT_NE(first, 0u);
    EXPECT_EQ(x_.root_pixmap("ESETROOT_PMAP_ID"), first);
    EXPECT_EQ(x_.geometry(first), (XvfbDisplay::Geometry{0, 0, screen_width, screen_height}));
    const QImage shown = x_.screen();
    EXPECT_TRUE(close_to(shown.pixel(5, 5), top_colour(1)));
    save_screenshot(shown, "wallpaper_x11_root");

    // The next picture replaces the pixmap, and the one before is freed.
    ASSERT_TRUE(set_desktop_wallpaper(picture_file(2), 2, copies));
    const unsigned long second = x_.root_pixmap("_XROOTPMAP_ID");
    EXPECT_NE(second, first);
    EXPECT_EQ(x_.geometry(first), XvfbDisplay::Geometry{});
    EXPECT_TRUE(close_to(x_.screen().pixel(5, 5), top_colour(2)));
}

TEST_F(X11DesktopTest, ThePreviewIsOneDesktopWindowOverTheScreen)
{
    DesktopPreview preview;
    ASSERT_TRUE(DesktopPreview::available());
    ASSERT_TRUE(preview.open(FakeWallpaperCatalogue::picture(3), 100, 100));
    ASSERT_TRUE(preview.open(FakeWallpaperCatalogue::picture(4), 100, 100));
    const auto shown = x_.desktop_windows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], preview.window_id());
    EXPECT_EQ(x_.geometry(shown[0]), (XvfbDisplay::Geometry{0, 0, screen_width, screen_height}));
    const QImage screen = x_.screen();
    EXPECT_TRUE(close_to(screen.pixel(screen_width / 2, 5), top_colour(4)));
    save_screenshot(screen, "wallpaper_x11_preview");

    preview.close();
    EXPECT_FALSE(preview.is_open());
    EXPECT_TRUE(x_.desktop_windows().empty());
}

TEST_F(X11DesktopTest, AWaylandSessionHasNoDesktopLayer)
{
    const ScopedEnvironment wayland("XDG_SESSION_TYPE", "wayland");
    DesktopPreview preview;
    EXPECT_FALSE(DesktopPreview::available());
    EXPECT_FALSE(preview.open(FakeWallpaperCatalogue::picture(3), 0, 0));
    EXPECT_TRUE(x_.desktop_windows().empty());
}
