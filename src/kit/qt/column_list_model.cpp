#include "kit/qt/column_list_model.h"

#include "kit/qt/control_style.h"
#include "kit/qt/lazy_picture_icon.h"
#include "kit/qt/prepared_picture.h"

#include <QSize>
#include <algorithm>

namespace {

// The entry of `cell` in a row's list of coloured or pictured cells.
template <typename Entries> auto* entry_of(Entries& entries, int cell)
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [cell](const auto& entry) { return entry.cell == cell; });
    return found == entries.end() ? nullptr : &*found;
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
    const int row = index.row();
    const int column = index.column();
    if (!valid(row, column)) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(text(row, column));
    case Qt::DecorationRole: {
        const Picture* shown = picture_of(row, column);
        if (!shown) {
            return {};
        }
        if (shown->icon.isNull()) {
            const std::string& bytes = *shown->bytes;
            shown->icon =
                lazy_picture_icon(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        }
        return shown->icon;
    }
    case Qt::ForegroundRole: {
        const auto* color = entry_of(row_at(row).colors, column);
        return color ? QVariant(to_qcolor(color->color)) : QVariant();
    }
    case Qt::SizeHintRole:
        return column == 0 && row_at(row).height > 0 ? QVariant(QSize(0, row_at(row).height))
                                                     : QVariant();
    case check_role:
        return column == 0 ? QVariant(state_at(row).checked) : QVariant();
    default:
        return {};
    }
}

// Only the row check changes from the view (a click in its box).
bool ColumnListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != check_role || !valid(index.row(), index.column())) {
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
    const std::size_t first = rows_.size();
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + rows.size()) - 1);
    states_.resize(first + rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        keep(rows[row], states_[first + row],
             first + row > 0 ? &states_[first + row - 1] : nullptr);
    }
    if (rows_.empty()) {
        rows_ = std::move(rows);
    } else {
        rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                     std::make_move_iterator(rows.end()));
    }
    endInsertRows();
    return static_cast<int>(first);
}

// The row keeps what it was given; colours and pictures of cells the list does not have are
// dropped, as set_color and set_picture drop them.
void ColumnListModel::keep(ListRow& given, RowState& state, const RowState* above) const
{
    const int columns = columnCount();
    std::erase_if(given.colors, [columns](const ListRow::CellColor& color) {
        return color.cell < 0 || color.cell >= columns;
    });
    for (ListRow::CellPicture& picture : given.pictures) {
        if (picture.cell >= 0 && picture.cell < columns && !picture.bytes.empty()) {
            const QImage* prepared = prepared_image(picture.prepared);
            state.pictures.push_back({picture.cell,
                                      shared_picture(std::move(picture.bytes), picture.cell, above),
                                      prepared ? QIcon(QPixmap::fromImage(*prepared)) : QIcon()});
        }
    }
    given.pictures.clear();
}

// Rows one under the other often show the same picture (a list's row icons); they share the
// bytes of the row above instead of each keeping a copy.
std::shared_ptr<const std::string> ColumnListModel::shared_picture(std::string&& bytes, int cell,
                                                                   const RowState* above)
{
    const Picture* same = above ? entry_of(above->pictures, cell) : nullptr;
    if (same && *same->bytes == bytes) {
        return same->bytes;
    }
    return std::make_shared<const std::string>(std::move(bytes));
}

void ColumnListModel::remove(int row)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    states_.erase(states_.begin() + row);
    endRemoveRows();
}

void ColumnListModel::clear()
{
    beginResetModel();
    rows_.clear();
    states_.clear();
    endResetModel();
}

bool ColumnListModel::valid(int row, int column) const
{
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

const ColumnListModel::Picture* ColumnListModel::picture_of(int row, int column) const
{
    return valid(row, column) ? entry_of(state_at(row).pictures, column) : nullptr;
}

void ColumnListModel::changed(int row, int column, int role)
{
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {role});
}

std::string ColumnListModel::text(int row, int column) const
{
    if (!valid(row, column)) {
        return {};
    }
    const std::vector<std::string>& texts = row_at(row).cells;
    return static_cast<std::size_t>(column) < texts.size() ? texts[static_cast<std::size_t>(column)]
                                                           : std::string();
}

void ColumnListModel::set_text(int row, int column, const std::string& text)
{
    if (!valid(row, column)) {
        return;
    }
    std::vector<std::string>& texts = row_at(row).cells;
    if (static_cast<std::size_t>(column) >= texts.size()) {
        texts.resize(static_cast<std::size_t>(column) + 1);
    }
    texts[static_cast<std::size_t>(column)] = text;
    changed(row, column, Qt::DisplayRole);
}

std::string ColumnListModel::picture(int row, int column) const
{
    const Picture* shown = picture_of(row, column);
    return shown ? *shown->bytes : std::string();
}

void ColumnListModel::set_picture(int row, int column, const std::string& bytes)
{
    if (!valid(row, column)) {
        return;
    }
    std::vector<Picture>& pictures = state_at(row).pictures;
    std::erase_if(pictures, [column](const Picture& picture) { return picture.cell == column; });
    if (!bytes.empty()) {
        pictures.push_back({column, std::make_shared<const std::string>(bytes), {}});
    }
    changed(row, column, Qt::DecorationRole);
}

void ColumnListModel::set_color(int row, int column, Argb color)
{
    if (!valid(row, column)) {
        return;
    }
    std::vector<ListRow::CellColor>& colors = row_at(row).colors;
    if (auto* kept = entry_of(colors, column)) {
        kept->color = color;
    } else {
        colors.push_back({column, color});
    }
    changed(row, column, Qt::ForegroundRole);
}

bool ColumnListModel::checked(int row) const
{
    return row >= 0 && row < rowCount() && state_at(row).checked;
}

void ColumnListModel::set_checked(int row, bool checked)
{
    if (row >= 0 && row < rowCount()) {
        state_at(row).checked = checked;
        changed(row, 0, check_role);
    }
}
