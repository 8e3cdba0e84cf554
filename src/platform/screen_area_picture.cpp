/*
 * Builds one picture covering every monitor's rectangle. A black canvas as large as the monitors'
 * far edges is first repainted with the desktop's current copy, then gets the new picture placed
 * over the chosen monitor. The canvas is saved as a PNG and turned into a new wallpaper copy, and
 * the PNG is removed afterwards. The current copy found in the folder decides the background: it
 * is drawn as it is when its size equals the area, otherwise it is placed on each monitor.
 */
#include "platform/screen_area_picture.h"

#include "data/file_paths.h"
#include "platform/placed_picture.h"
#include "platform/wallpaper_copy.h"

#include <QPainter>
#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The area reaches from the origin to the farthest right and bottom edges. For example, monitors
// at (0,0) 1920×1080 and (1920,0) 1280×1024 give 3200×1080. With no monitors the size stays
// invalid, which the caller treats as empty.
QSize spanned_size(const std::vector<MonitorArea>& monitors)
{
    QSize size;
    for (const MonitorArea& monitor : monitors)
        size = size.expandedTo(QSize(monitor.x + monitor.width, monitor.y + monitor.height));
    return size;
}

// The copy the desktop shows now: the one picture named like a copy in the folder.
QImage current_copy(const std::string& copy_dir)
{
    std::error_code error;
    // A folder that cannot be read yields no entries, so the result is then a null image.
    for (const auto& entry : fs::directory_iterator(copy_dir, error)) {
        if (entry.path().filename().string().rfind("wallpaper-", 0) == 0)
            return QImage(QString::fromStdString(entry.path().string()));
    }
    return {};
}

void draw_on_monitor(QPainter& painter, const QImage& picture, WallpaperPlacement placement,
                     const MonitorArea& monitor)
{
    painter.drawImage(monitor.x, monitor.y,
                      placed_picture(picture, placement, monitor.width, monitor.height));
}

} // namespace

std::string make_screen_area_copy(const std::string& path, WallpaperPlacement placement,
                                  const MonitorArea& monitor,
                                  const std::vector<MonitorArea>& monitors,
                                  const std::string& copy_dir)
{
    const QImage picture(QString::fromStdString(path));
    const QSize area = spanned_size(monitors);
    if (picture.isNull() || area.isEmpty() || !ensure_directory(copy_dir))
        return {};
    QImage canvas(area, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        const QImage shown = current_copy(copy_dir);
        if (shown.size() == area) {
            painter.drawImage(0, 0, shown);
        } else if (!shown.isNull()) {
            for (const MonitorArea& other : monitors)
                draw_on_monitor(painter, shown, placement, other);
        }
        draw_on_monitor(painter, picture, placement, monitor);
    }
    // Written beside the copies under a name no copy has, made the copy, then let go.
    const std::string composed = (fs::path(copy_dir) / "screen-area.png").string();
    if (!canvas.save(QString::fromStdString(composed), "PNG"))
        return {};
    const std::string copy = make_wallpaper_copy(composed, copy_dir);
    std::error_code error;
    fs::remove(composed, error);
    return copy;
}
