/*
 * Holds the icon list's rows as a flat Qt list model, one vector of cells per row, sized to the
 * layout that was current when the row was added. Rows enter through append, which converts the
 * program's rows via make_row. The setters find a cell through cell_at, change it and emit
 * dataChanged for the whole row, so the view repaints that tile. data answers only the size hint,
 * and the delegate reads everything else through cell.
 */
#include "kit/qt/icon_list_model.h"

#include "kit/qt/prepared_picture.h"

int IconListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent gets no children, which keeps the model a flat list.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// Every tile has the size of the layout; what it shows is drawn by the list's delegate.
QVariant IconListModel::data(const QModelIndex& index, int role) const
{
    // All other roles return an empty value, so the styled item view draws no text or icon of its
    // own over the delegate's cells.
    if (role == Qt::SizeHintRole && index.isValid()) {
        return row_size_;
    }
    return {};
}

void IconListModel::set_layout(std::vector<CellLayout> cells, QSize row_size)
{
    layout_ = std::move(cells);
    row_size_ = row_size;
}

int IconListModel::append(std::vector<ListRow> rows)
{
    if (rows.empty()) {
        return -1;
    }
    // With 3 rows present and 2 given, the insertion covers rows 3 to 4 and 3 is returned.
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    rows_.reserve(rows_.size() + rows.size());
    for (ListRow& given : rows) {
        rows_.push_back(make_row(std::move(given)));
    }
    endInsertRows();
    return first;
}

// What is given for cells the layout does not have is dropped.
IconListModel::Row IconListModel::make_row(ListRow&& given) const
{
    // The row gets exactly as many cells as the current layout has. Texts are matched by position,
    // while colours and pictures are matched by their cell index.
    Row row(layout_.size());
    const auto has = [&row](int cell) {
        return cell >= 0 && static_cast<std::size_t>(cell) < row.size();
    };
    for (std::size_t index = 0; index < given.cells.size() && index < row.size(); ++index) {
        row[index].text = std::move(given.cells[index]);
    }
    for (const ListRow::CellColor& color : given.colors) {
        if (has(color.cell)) {
            row[static_cast<std::size_t>(color.cell)].color = color.color;
            row[static_cast<std::size_t>(color.cell)].has_color = true;
        }
    }
    for (ListRow::CellPicture& picture : given.pictures) {
        // Empty picture bytes leave the cell without a picture.
        if (has(picture.cell) && !picture.bytes.empty()) {
            Cell& shown = row[static_cast<std::size_t>(picture.cell)];
            shown.picture = std::make_shared<const std::string>(std::move(picture.bytes));
            // When a prepared image is found it becomes the cached drawing, so the delegate shows
            // it without decoding the bytes.
            if (const QImage* prepared = prepared_image(picture.prepared)) {
                shown.drawn = QPixmap::fromImage(*prepared);
            }
        }
    }
    return row;
}

void IconListModel::remove(int row)
{
    // An index out of range is ignored.
    if (row < 0 || row >= rowCount()) {
        return;
    }
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void IconListModel::clear()
{
    // A reset replaces per-row removal signals. The layout and row size are kept for the rows
    // added later.
    beginResetModel();
    rows_.clear();
    endResetModel();
}

const IconListModel::Cell* IconListModel::cell(int row, int cell) const
{
    // The cell index is checked against this row's own size, not the layout, so rows made under an
    // older layout are still read safely.
    if (row < 0 || row >= rowCount() || cell < 0) {
        return nullptr;
    }
    const Row& cells = rows_[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(cell) < cells.size() ? &cells[static_cast<std::size_t>(cell)]
                                                         : nullptr;
}

IconListModel::Cell* IconListModel::cell_at(int row, int cell)
{
    // Reuses the const lookup; casting away const is sound because this object is not const here.
    return const_cast<Cell*>(std::as_const(*this).cell(row, cell));
}

void IconListModel::changed(int row)
{
    // A row is a single item, so one index covers every cell of the tile.
    const QModelIndex at = index(row);
    emit dataChanged(at, at);
}

void IconListModel::set_text(int row, int cell, const std::string& text)
{
    if (Cell* target = cell_at(row, cell)) {
        target->text = text;
        changed(row);
    }
}

void IconListModel::set_picture(int row, int cell, const std::string& bytes)
{
    if (Cell* target = cell_at(row, cell)) {
        // Empty bytes remove the picture. The cache is cleared in both cases, so the next paint
        // decodes the new bytes.
        target->picture = bytes.empty() ? nullptr : std::make_shared<const std::string>(bytes);
        target->drawn = QPixmap();
        changed(row);
    }
}

void IconListModel::set_picture(int row, const ListRow::CellPicture& picture)
{
    if (Cell* target = cell_at(row, picture.cell)) {
        const bool any = !picture.bytes.empty();
        target->picture = any ? std::make_shared<const std::string>(picture.bytes) : nullptr;
        // The prepared form is only used when there are bytes. Without it the cache is cleared and
        // the bytes are decoded on the next paint.
        const QImage* prepared = any ? prepared_image(picture.prepared) : nullptr;
        target->drawn = prepared ? QPixmap::fromImage(*prepared) : QPixmap();
        changed(row);
    }
}

void IconListModel::set_color(int row, int cell, Argb color)
{
    if (Cell* target = cell_at(row, cell)) {
        target->color = color;
        // From now on the cell's colour is used instead of the layout's.
        target->has_color = true;
        changed(row);
    }
}

void IconListModel::set_value(int row, int cell, int value)
{
    if (Cell* target = cell_at(row, cell)) {
        target->value = value;
        changed(row);
    }
}

void IconListModel::set_checked(int row, int cell, bool checked)
{
    if (Cell* target = cell_at(row, cell)) {
        target->checked = checked;
        changed(row);
    }
}
