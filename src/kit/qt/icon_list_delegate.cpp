/*
 * Paints each icon-list tile straight from the list's model, using the model only for row size,
 * layout and cells. Qt asks sizeHint for the tile size and then calls paint for each visible row.
 * paint draws the view's item panel first, then walks the current layout and dispatches each cell
 * to a drawing helper by its kind. Button and progress-bar cells borrow the palette and style of
 * the list's skin widget for that cell, and buttons also read the list's hover state. A picture
 * cell caches its scaled pixmap in the model's mutable field, so only its first drawing decodes
 * it.
 */
#include "kit/qt/icon_list_delegate.h"

#include "kit/qt/control_style.h"
#include "kit/qt/icon_list.h"
#include "kit/qt/icon_list_model.h"
#include "kit/qt/kit_fonts.h"
#include "kit/qt/picture_view.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionProgressBar>
#include <algorithm>

namespace {

// Offsets the layout's rectangle by the tile's top-left corner; a tile at (100, 40) and a cell
// rect of (8, 4, 32, 32) give (108, 44, 32, 32).
QRect cell_area(const CellLayout& layout, const QRect& tile)
{
    const KitRect& r = layout.rect;
    return {tile.left() + r.left, tile.top() + r.top, r.width, r.height};
}

// A colour set on the cell, by the row's colours or by set_color, wins over the layout's default
// colour.
Argb color_of(const CellLayout& layout, const IconListModel::Cell& cell)
{
    return cell.has_color ? cell.color : layout.color;
}

void draw_text(QPainter* painter, const CellLayout& layout, const IconListModel::Cell& cell,
               const QRect& area)
{
    // Wrapping is chosen per drawing from the area's height, so a two-line cell wraps and a
    // one-line cell stays on one line.
    const QFont font = kit_font(layout.font);
    // Cells two lines high (titles) wrap; one-line cells clip.
    const bool wrap = area.height() >= 2 * QFontMetrics(font).height();
    const int flags = (layout.centered ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter) |
                      (wrap ? Qt::TextWordWrap : 0);
    // The clip and font changes are wrapped in save and restore so they do not reach the cells
    // drawn after this one.
    painter->save();
    painter->setClipRect(area);
    painter->setFont(font);
    painter->setPen(to_qcolor(color_of(layout, cell)));
    painter->drawText(area, flags, QString::fromStdString(cell.text));
    painter->restore();
}

// The picture keeps its proportions, centred in its cell; it is decoded on its first drawing.
void draw_picture(QPainter* painter, const IconListModel::Cell& cell, const QRect& area)
{
    if (!cell.picture) {
        return;
    }
    // A null cached pixmap means not yet decoded. A prepared picture from the model is already
    // cached, so it is drawn at its own size rather than scaled here.
    if (cell.drawn.isNull()) {
        const QPixmap decoded = picture_view::decode(*cell.picture);
        // Bytes that do not decode leave the cache null, so they are tried again on the next
        // paint.
        if (decoded.isNull()) {
            return;
        }
        cell.drawn = decoded.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QRect placed(QPoint(), cell.drawn.size());
    placed.moveCenter(area.center());
    painter->drawPixmap(placed, cell.drawn);
}

// initFrom takes palette, font and enabled state from the skin widget, so the cell matches that
// hidden button's look. A checked cell is drawn with State_On.
void draw_button(QPainter* painter, const QWidget* skin, const IconListModel::Cell& cell,
                 const QRect& area, bool hovered)
{
    QStyleOptionButton button;
    button.initFrom(skin);
    button.rect = area;
    button.features = QStyleOptionButton::Flat;
    button.text = QString::fromStdString(cell.text);
    button.state |= cell.checked ? QStyle::State_On : QStyle::State_Off;
    button.state.setFlag(QStyle::State_MouseOver, hovered);
    skin->style()->drawControl(QStyle::CE_PushButton, &button, painter, skin);
}

void draw_progress_bar(QPainter* painter, const QWidget* skin, const IconListModel::Cell& cell,
                       const QRect& area)
{
    QStyleOptionProgressBar bar;
    bar.initFrom(skin);
    bar.rect = area;
    bar.minimum = 0;
    bar.maximum = 100;
    // Out-of-range values are pinned to the bar's 0..100 range, so 130 draws full and -5 draws
    // empty.
    bar.progress = std::clamp(cell.value, 0, 100);
    bar.textVisible = false;
    // Without this flag the style fills the bar from the bottom up.
    bar.state |= QStyle::State_Horizontal;
    skin->style()->drawControl(QStyle::CE_ProgressBar, &bar, painter, skin);
}

} // namespace

IconListDelegate::IconListDelegate(IconList* list) : QStyledItemDelegate(list), list_(list) {}

// Every tile has the same size, the layout's row size, whatever the option or index.
QSize IconListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return list_->rows().row_size();
}

void IconListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* view = option.widget;
    // Falls back to the application style when the option names no widget.
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, view);

    const std::vector<CellLayout>& layout = list_->rows().layout();
    for (std::size_t number = 0; number < layout.size(); ++number) {
        const int at = static_cast<int>(number);
        // A row made under an earlier, shorter layout has no cell at the later positions; cell
        // returns null there and that position is skipped.
        const IconListModel::Cell* cell = list_->rows().cell(index.row(), at);
        if (!cell) {
            continue;
        }
        const CellLayout& shape = layout[number];
        const QRect area = cell_area(shape, option.rect);
        switch (shape.kind) {
        case CellKind::Text:
            draw_text(painter, shape, *cell, area);
            break;
        case CellKind::Picture:
            draw_picture(painter, *cell, area);
            break;
        case CellKind::Button:
            draw_button(painter, list_->skin_widget(at), *cell, area,
                        list_->hovered(index.row(), at));
            break;
        case CellKind::ProgressBar:
            draw_progress_bar(painter, list_->skin_widget(at), *cell, area);
            break;
        case CellKind::ColorBlock:
            painter->fillRect(area, to_qcolor(color_of(shape, *cell)));
            break;
        // Data cells only hold values for the program and draw nothing.
        case CellKind::Data:
            break;
        }
    }
}
