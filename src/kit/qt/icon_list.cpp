/*
 * A list view whose rows are tiles of cells placed by a layout the model holds. On top of the view
 * it adds hidden skin widgets, hit testing for button cells, hover and clicks. set_layout rebuilds
 * one skin slot per cell, null for cells that are neither buttons nor progress bars, and hands the
 * layout to the model. Presses on button cells bypass QListView's selection. A left press
 * remembers the spot, and the release emits cell_clicked only when it lands on the same button.
 * The row and cell accessors go to the model and give empty values for missing cells.
 */
#include "kit/qt/icon_list.h"

#include "kit/qt/icon_list_delegate.h"
#include "kit/qt/icon_list_model.h"

#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The hidden widget that carries a button or progress bar cell's skin, so the cell is drawn as
// such a widget wearing that skin would be.
QWidget* make_skin_widget(QWidget* list, const CellLayout& layout)
{
    QWidget* skin = nullptr;
    if (layout.kind == CellKind::Button) {
        // Parented to the list so it is deleted with it, and hidden so it never shows as a widget
        // itself.
        auto* button = new QPushButton(list);
        button->setFlat(true);
        skin = button;
    } else if (layout.kind == CellKind::ProgressBar) {
        auto* bar = new QProgressBar(list);
        bar->setTextVisible(false);
        skin = bar;
    } else {
        return nullptr;
    }
    skin->hide();
    skin->setStyleSheet(QString::fromStdString(layout.skin));
    // Polishing now resolves the sheet before any cell is drawn with it.
    skin->ensurePolished();
    return skin;
}

} // namespace

IconList::IconList(QWidget* parent) : QListView(parent), model_(new IconListModel(this))
{
    setModel(model_);
    setItemDelegate(new IconListDelegate(this));
    // Button cells show their hover look.
    setMouseTracking(true);
}

void IconList::set_layout(std::vector<CellLayout> cells, QSize row_size)
{
    // The old skin widgets are deleted before new ones are made, which keeps skin_widgets_
    // index-aligned with the new cells.
    for (QWidget* skin : skin_widgets_) {
        delete skin;
    }
    skin_widgets_.clear();
    for (const CellLayout& cell : cells) {
        skin_widgets_.push_back(make_skin_widget(this, cell));
    }
    model_->set_layout(std::move(cells), row_size);
}

QWidget* IconList::skin_widget(int cell) const
{
    // An out-of-range cell gives null, as does a cell that is neither a button nor a progress bar.
    return cell >= 0 && static_cast<std::size_t>(cell) < skin_widgets_.size()
               ? skin_widgets_[static_cast<std::size_t>(cell)]
               : nullptr;
}

int IconList::add_rows(std::vector<ListRow> rows)
{
    return model_->append(std::move(rows));
}

void IconList::delete_row(int row)
{
    model_->remove(row);
}

void IconList::clear_rows()
{
    model_->clear();
}

int IconList::row_count() const
{
    return model_->rowCount();
}

int IconList::current_row() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

// As a list widget's current row: the row becomes the only selected one; -1 clears both.
void IconList::set_current_row(int row)
{
    selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::ClearAndSelect);
}

void IconList::scroll_to_row(int row)
{
    const QModelIndex target = model_->index(row);
    if (target.isValid()) {
        scrollTo(target);
    }
}

std::string IconList::text(int row, int cell) const
{
    const IconListModel::Cell* shown = model_->cell(row, cell);
    return shown ? shown->text : std::string();
}

void IconList::set_text(int row, int cell, const std::string& text)
{
    model_->set_text(row, cell, text);
}

std::string IconList::picture(int row, int cell) const
{
    const IconListModel::Cell* shown = model_->cell(row, cell);
    return shown && shown->picture ? *shown->picture : std::string();
}

void IconList::set_picture(int row, int cell, const std::string& bytes)
{
    model_->set_picture(row, cell, bytes);
}

void IconList::set_prepared_picture(int row, const ListRow::CellPicture& picture)
{
    model_->set_picture(row, picture);
}

void IconList::set_color(int row, int cell, Argb color)
{
    model_->set_color(row, cell, color);
}

int IconList::value(int row, int cell) const
{
    const IconListModel::Cell* shown = model_->cell(row, cell);
    return shown ? shown->value : 0;
}

void IconList::set_value(int row, int cell, int value)
{
    model_->set_value(row, cell, value);
}

bool IconList::checked(int row, int cell) const
{
    const IconListModel::Cell* shown = model_->cell(row, cell);
    return shown && shown->checked;
}

void IconList::set_checked(int row, int cell, bool checked)
{
    model_->set_checked(row, cell, checked);
}

QRect IconList::cell_rect(int row, int cell) const
{
    const QRect tile = visualRect(model_->index(row));
    // A missing row gives an empty tile, and a cell outside the layout gives an empty rect.
    if (tile.isEmpty() || cell < 0 || static_cast<std::size_t>(cell) >= model_->layout().size()) {
        return {};
    }
    const KitRect& r = model_->layout()[static_cast<std::size_t>(cell)].rect;
    // Layout rects are relative to the tile: a tile at (0, 40) and a cell at (8, 4) sized 16 by 16
    // give (8, 44, 16, 16).
    return {tile.left() + r.left, tile.top() + r.top, r.width, r.height};
}

IconList::Spot IconList::button_at(QPoint at) const
{
    const QModelIndex index = indexAt(at);
    if (!index.isValid()) {
        return {};
    }
    const std::vector<CellLayout>& layout = model_->layout();
    // Where button rects overlap, the first button cell in layout order wins.
    for (std::size_t cell = 0; cell < layout.size(); ++cell) {
        if (layout[cell].kind == CellKind::Button &&
            cell_rect(index.row(), static_cast<int>(cell)).contains(at)) {
            return {index.row(), static_cast<int>(cell)};
        }
    }
    return {};
}

void IconList::set_hovered(Spot spot)
{
    // An unchanged spot returns early, so plain mouse moves cause no repaint or cursor change.
    if (spot == hovered_) {
        return;
    }
    // The row losing hover and the row gaining it are both repainted; a spot with row -1 has
    // nothing to repaint.
    for (const Spot& changed : {hovered_, spot}) {
        if (changed.row >= 0) {
            update(model_->index(changed.row));
        }
    }
    hovered_ = spot;
    if (spot.row >= 0) {
        viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        viewport()->unsetCursor();
    }
}

// A press on a button cell belongs to the button: the view does not select the row.
void IconList::mousePressEvent(QMouseEvent* event)
{
    const Spot button = button_at(event->position().toPoint());
    if (button.row < 0) {
        QListView::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // Only a left press arms a click, but any press on a button is accepted so the view never
        // selects the row.
        pressed_ = button;
    }
    event->accept();
}

void IconList::mouseReleaseEvent(QMouseEvent* event)
{
    // With no armed button, the release goes to the view as usual.
    if (pressed_.row < 0) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const Spot pressed = pressed_;
    // The press is cleared before emitting, so a handler that changes the rows sees no stale
    // press.
    pressed_ = {};
    // Releasing anywhere else, even on another button, cancels the click.
    if (event->button() == Qt::LeftButton && button_at(event->position().toPoint()) == pressed) {
        emit cell_clicked(pressed.row, pressed.cell);
    }
    event->accept();
}

void IconList::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (button_at(event->position().toPoint()).row >= 0) {
        // A double click on a button counts as another press, so two quick clicks give two cell
        // clicks rather than a row double click.
        mousePressEvent(event);
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void IconList::mouseMoveEvent(QMouseEvent* event)
{
    set_hovered(button_at(event->position().toPoint()));
    // The move still goes to the view after the hover is updated.
    QListView::mouseMoveEvent(event);
}

void IconList::leaveEvent(QEvent* event)
{
    // Leaving the list clears the hover and restores the cursor.
    set_hovered({});
    QListView::leaveEvent(event);
}
