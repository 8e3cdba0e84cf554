#pragma once

#include "wallpaper/rotation_view.h"
#include "wallpaper/wallpaper_view.h"

#include <QObject>
#include <QPointer>

class IconList;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace Ui {
class WallpaperPage;
}

// The wallpaper page on the controls of its uic form (Ui::WallpaperPage): the category box
// "组合框_壁纸解析_分类", the grid "列表框_壁纸" with its tiles (the thumbnail, a dark band and the
// resolution on it), the status "标签_壁纸加载状态", and the rotation's check box
// "复选框_自动更换壁纸" and interval box "编辑框_更换间隔". Once the window is closed its calls do
// nothing.
class QtWallpaperView : public QObject, public WallpaperView, public RotationView
{
public:
    explicit QtWallpaperView(const Ui::WallpaperPage& form);

    void show_categories(const std::vector<WallpaperCategory>& categories) override;
    void enable_categories(bool enabled) override;
    void show_status(const std::string& text) override;
    void show_wallpapers(std::vector<WallpaperTile> tiles) override;
    void append_wallpapers(std::vector<WallpaperTile> tiles) override;
    void show_thumbnail(int tile, std::string thumbnail) override;
    void on_category_chosen(std::function<void(int entry)> handler) override;
    void on_wallpaper_chosen(std::function<void(int tile)> handler) override;
    void on_menu_request(std::function<void(int tile)> handler) override;

    void show_rotation(bool enabled, int interval_minutes) override;
    void on_toggled(std::function<void(bool enabled)> handler) override;
    void on_interval_typed(std::function<void(const std::string& typed)> handler) override;

protected:
    // The right button on the grid, and Enter in (or leaving) the interval box.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool filter_grid(QEvent* event);
    void filter_interval_box(QEvent* event);

    QPointer<QComboBox> categories_;
    QPointer<IconList> grid_;
    QPointer<QLabel> status_;
    QPointer<QCheckBox> rotation_box_;
    QPointer<QLineEdit> interval_box_;
    std::function<void(int)> category_chosen_;
    std::function<void(int)> wallpaper_chosen_;
    std::function<void(int)> menu_request_;
    std::function<void(const std::string&)> interval_typed_;
};
