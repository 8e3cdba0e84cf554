#include "kit/qt/column_list_model.h"

#include "kit/qt/control_style.h"
#include "kit/qt/lazy_picture_icon.h"

#include <QSize>
#include <algorithm>

namespace {

QByteArray to_bytes(const std::string& bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool same_bytes(const QByteArray& kept, const std::string& bytes)
{
    return kept.size() == static_cast<qsizetype>(bytes.size()) &&
           std::equal(bytes.begin(), bytes.end(), kept.begin());
}

} // namespace

int ColumnListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// Like a tree widget, a list shows one column until the program names its own.
int ColumnListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(1, static_cast<int>(titles_.size()));
}

QVariant ColumnListModel::data(const QModelIndex& index, int role) const
{
    const Cell* shown = cell(index.row(), index.column());
    const Row* row = shown ? &rows_[static_cast<std::size_t>(index.row())] : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        return shown ? QVariant(shown->text) : QVariant();
    case Qt::DecorationRole:
        if (!shown || shown->picture.isEmpty()) {
            return {};
        }
        if (shown->icon.isNull()) {
            shown->icon = lazy_picture_icon(shown->picture);
        }
        return shown->icon;
    case Qt::ForegroundRole:
        return shown && shown->color ? QVariant(*shown->color) : QVariant();
    case Qt::SizeHintRole:
        return row && index.column() == 0 && row->height > 0 ? QVariant(QSize(0, row->height))
                                                             : QVariant();
    case check_role:
        return row && index.column() == 0 ? QVariant(row->checked) : QVariant();
    case picture_role:
        return shown ? QVariant(shown->picture) : QVariant();
    default:
        return {};
    }
}

// Only the row check changes from the view (a click in its box).
bool ColumnListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != check_role || !cell(index.row(), index.column())) {
        return false;
    }
    set_checked(index.row(), value.toBool());
    return true;
}

QVariant ColumnListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < static_cast<int>(titles_.size())) {
        return titles_[static_cast<std::size_t>(section)];
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

int ColumnListModel::add_column(const QString& title)
{
    const int column = static_cast<int>(titles_.size());
    // The first named column takes the place of the one shown before.
    if (column > 0) {
        beginInsertColumns({}, column, column);
    }
    titles_.push_back(title);
    if (column > 0) {
        endInsertColumns();
    } else {
        emit headerDataChanged(Qt::Horizontal, 0, 0);
    }
    return column;
}

void ColumnListModel::set_title(int column, const QString& title)
{
    if (column >= 0 && column < static_cast<int>(titles_.size())) {
        titles_[static_cast<std::size_t>(column)] = title;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }
}

int ColumnListModel::append(std::vector<ListRow> rows)
{
    if (rows.empty()) {
        return -1;
    }
    const int first = static_cast<int>(rows_.size());
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    rows_.reserve(rows_.size() + rows.size());
    for (ListRow& given : rows) {
        rows_.push_back(make_row(std::move(given)));
    }
    endInsertRows();
    return first;
}

ColumnListModel::Row ColumnListModel::make_row(ListRow&& given) const
{
    Row row;
    row.height = given.height;
    row.cells.resize(std::max(given.cells.size(), static_cast<std::size_t>(columnCount())));
    for (std::size_t column = 0; column < given.cells.size(); ++column) {
        row.cells[column].text = QString::fromStdString(given.cells[column]);
    }
    for (const ListRow::CellColor& color : given.colors) {
        if (color.cell >= 0 && color.cell < static_cast<int>(row.cells.size())) {
            row.cells[static_cast<std::size_t>(color.cell)].color = to_qcolor(color.color);
        }
    }
    for (const ListRow::CellPicture& picture : given.pictures) {
        if (picture.cell >= 0 && picture.cell < static_cast<int>(row.cells.size())) {
            row.cells[static_cast<std::size_t>(picture.cell)].picture =
                shared_picture(picture.bytes, picture.cell);
        }
    }
    return row;
}

// Rows one under the other often show the same picture (a list's row icons); they share the
// bytes of the row above instead of each keeping a copy.
QByteArray ColumnListModel::shared_picture(const std::string& bytes, int column) const
{
    if (const Cell* above = cell(static_cast<int>(rows_.size()) - 1, column)) {
        if (same_bytes(above->picture, bytes)) {
            return above->picture;
        }
    }
    return to_bytes(bytes);
}

void ColumnListModel::remove(int row)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void ColumnListModel::clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

const ColumnListModel::Cell* ColumnListModel::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return nullptr;
    }
    const std::vector<Cell>& cells = rows_[static_cast<std::size_t>(row)].cells;
    static const Cell empty;
    return static_cast<std::size_t>(column) < cells.size()
               ? &cells[static_cast<std::size_t>(column)]
               : &empty;
}

ColumnListModel::Cell* ColumnListModel::cell(int row, int column)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return nullptr;
    }
    std::vector<Cell>& cells = rows_[static_cast<std::size_t>(row)].cells;
    if (static_cast<std::size_t>(column) >= cells.size()) {
        cells.resize(static_cast<std::size_t>(column) + 1);
    }
    return &cells[static_cast<std::size_t>(column)];
}

void ColumnListModel::changed(int row, int column, int role)
{
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {role});
}

QString ColumnListModel::text(int row, int column) const
{
    const Cell* shown = cell(row, column);
    return shown ? shown->text : QString();
}

void ColumnListModel::set_text(int row, int column, const QString& text)
{
    if (Cell* target = cell(row, column)) {
        target->text = text;
        changed(row, column, Qt::DisplayRole);
    }
}

QByteArray ColumnListModel::picture(int row, int column) const
{
    const Cell* shown = cell(row, column);
    return shown ? shown->picture : QByteArray();
}

void ColumnListModel::set_picture(int row, int column, const QByteArray& bytes)
{
    if (Cell* target = cell(row, column)) {
        target->picture = bytes;
        target->icon = QIcon();
        changed(row, column, Qt::DecorationRole);
    }
}

void ColumnListModel::set_color(int row, int column, const QColor& color)
{
    if (Cell* target = cell(row, column)) {
        target->color = color;
        changed(row, column, Qt::ForegroundRole);
    }
}

bool ColumnListModel::checked(int row) const
{
    return row >= 0 && row < rowCount() && rows_[static_cast<std::size_t>(row)].checked;
}

void ColumnListModel::set_checked(int row, bool checked)
{
    if (row >= 0 && row < rowCount()) {
        rows_[static_cast<std::size_t>(row)].checked = checked;
        changed(row, 0, check_role);
    }
}
