/*
 * Connects the wallpaper page's form controls to the WallpaperView and RotationView calls.
 * Categories fill a combo box, and wallpapers fill a grid of tiles, where each tile draws a
 * thumbnail with a translucent band and the resolution over it. Tiles come in three steps:
 * show_wallpapers replaces the grid, append_wallpapers adds to it, and show_thumbnail fills one
 * tile later by index. Choices come back through stored callbacks. The combo box reports entry
 * indexes, the grid reports current-tile changes, and an event filter on the grid's viewport and
 * the interval box reports right presses and typed intervals. Widgets are held through QPointer,
 * so calls after the window closes return early.
 */
#include "app/views/qt_wallpaper_view.h"

#include "kit/qt/icon_list.h"
#include "ui_WallpaperPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// The cells of a tile: the thumbnail, the band behind the resolution, the resolution.
constexpr int thumbnail_cell = 0;
// Cell 2, the resolution text, follows from the third string in rows_of.
constexpr int band_cell = 1;
constexpr int tile_width = 250;
constexpr int tile_height = 180;
// A translucent dark band: black at alpha 60.
constexpr Argb band_color = 0x3C000000;
constexpr Argb resolution_color = 0xFFF5F5F5;
constexpr int category_item_height = 32;

std::vector<CellLayout> tile_layout()
{
    // The band and the text share one rectangle, so the resolution is drawn on the band in the
    // thumbnail's top-left corner.
    return {CellLayout::picture({5, 5, wallpaper_thumbnail_width, wallpaper_thumbnail_height}),
            CellLayout::color_block({5, 5, 70, 24}, band_color),
            CellLayout::text({5, 5, 70, 24}, KitFont::Normal, resolution_color, true)};
}

std::vector<ListRow> rows_of(std::vector<WallpaperTile> tiles)
{
    std::vector<ListRow> rows;
    rows.reserve(tiles.size());
    for (WallpaperTile& tile : tiles) {
        // Only the third string (the resolution) is set, and each row gives band_cell its band
        // colour. The thumbnail is added only when there is one, so a tile without one shows just
        // the band and resolution until show_thumbnail fills it.
        ListRow row{{"", "", std::move(tile.resolution)}, 0, {{band_cell, band_color}}, {}};
        if (!tile.thumbnail.empty())
            row.pictures.push_back({thumbnail_cell, std::move(tile.thumbnail)});
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

QtWallpaperView::QtWallpaperView(const Ui::WallpaperPage& form)
    : categories_(form.组合框_壁纸解析_分类), grid_(form.列表框_壁纸),
      status_(form.标签_壁纸加载状态), rotation_box_(form.复选框_自动更换壁纸),
      interval_box_(form.编辑框_更换间隔)
{
    grid_->setUpdatesEnabled(false);
    grid_->set_layout(tile_layout(), QSize(tile_width, tile_height));
    grid_->setUpdatesEnabled(true);
    // The filter goes on the viewport because an item view's mouse presses arrive there, not at
    // the view itself.
    grid_->viewport()->installEventFilter(this);
    interval_box_->installEventFilter(this);
    connect(categories_, &QComboBox::currentIndexChanged, this, [this](int entry) {
        // This reports the entry's index in the box. The category id is kept only as the item's
        // data.
        if (category_chosen_)
            category_chosen_(entry);
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (wallpaper_chosen_)
                    wallpaper_chosen_(current.isValid() ? current.row() : -1);
            });
}

void QtWallpaperView::show_categories(const std::vector<WallpaperCategory>& categories)
{
    if (!categories_)
        return;
    for (const WallpaperCategory& category : categories) {
        // Categories are appended to whatever the box already holds. Each item gets a height hint
        // of 32, and a width of 0.
        categories_->addItem(QString::fromStdString(category.name), QString::number(category.id));
        categories_->setItemData(categories_->count() - 1, QSize(0, category_item_height),
                                 Qt::SizeHintRole);
    }
}

void QtWallpaperView::enable_categories(bool enabled)
{
    if (categories_)
        categories_->setEnabled(enabled);
}

void QtWallpaperView::show_status(const std::string& text)
{
    if (status_)
        status_->setText(QString::fromStdString(text));
}

void QtWallpaperView::show_wallpapers(std::vector<WallpaperTile> tiles)
{
    if (!grid_)
        return;
    grid_->clear_rows();
    // Old tiles are cleared first. append_wallpapers skips that, so new tiles continue the
    // existing indexes.
    grid_->add_rows(rows_of(std::move(tiles)));
}

void QtWallpaperView::append_wallpapers(std::vector<WallpaperTile> tiles)
{
    if (grid_)
        grid_->add_rows(rows_of(std::move(tiles)));
}

void QtWallpaperView::show_thumbnail(int tile, std::string thumbnail)
{
    if (grid_)
        grid_->set_picture(tile, thumbnail_cell, thumbnail);
}

void QtWallpaperView::on_category_chosen(std::function<void(int entry)> handler)
{
    category_chosen_ = std::move(handler);
}

void QtWallpaperView::on_wallpaper_chosen(std::function<void(int tile)> handler)
{
    wallpaper_chosen_ = std::move(handler);
}

void QtWallpaperView::on_menu_request(std::function<void(int tile)> handler)
{
    menu_request_ = std::move(handler);
}

void QtWallpaperView::show_rotation(bool enabled, int interval_minutes)
{
    if (rotation_box_)
        rotation_box_->setChecked(enabled);
    if (interval_box_)
        interval_box_->setText(QString::number(interval_minutes));
}

void QtWallpaperView::on_toggled(std::function<void(bool enabled)> handler)
{
    // The handler is connected straight to the box's clicked signal rather than stored, so each
    // call adds one more connection.
    if (rotation_box_)
        connect(rotation_box_, &QCheckBox::clicked, this, std::move(handler));
}

void QtWallpaperView::on_interval_typed(std::function<void(const std::string& typed)> handler)
{
    interval_typed_ = std::move(handler);
}

bool QtWallpaperView::eventFilter(QObject* watched, QEvent* event)
{
    // The grid's answer decides whether its event is consumed. Interval box events always pass on.
    if (grid_ && watched == grid_->viewport())
        return filter_grid(event);
    if (watched == interval_box_)
        filter_interval_box(event);
    return false;
}

// A right press makes the tile under the mouse current before the menu is asked for, and goes no
// further, so the grid does not select anything on its own.
bool QtWallpaperView::filter_grid(QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton)
        return false;
    // The press position is in viewport coordinates, as indexAt expects. The menu is asked for
    // even off any tile, with -1.
    const QModelIndex index = grid_->indexAt(mouse->position().toPoint());
    if (index.isValid())
        grid_->setCurrentIndex(index);
    if (menu_request_)
        menu_request_(index.isValid() ? index.row() : -1);
    return true;
}

void QtWallpaperView::filter_interval_box(QEvent* event)
{
    if (!interval_typed_)
        return;
    // Both leaving the box and a non-repeated Enter release count as finished typing. Any other
    // event does not.
    bool typed = event->type() == QEvent::FocusOut;
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        typed =
            !key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
    }
    if (typed)
        interval_typed_(interval_box_->text().toStdString());
}
