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
        const QIcon icon = icon_of(row, column);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case Qt::ForegroundRole: {
        const auto* color = entry_of(row_at(row).colors, column);
        return color ? QVariant(to_qcolor(color->color)) : QVariant();
    }
    case Qt::SizeHintRole:
        return column == 0 && row_at(row).height > 0 ? QVariant(QSize(0, row_at(row).height))
                                                     : QVariant();
    case check_role:
        return column == 0 ? QVariant(checked(row)) : QVariant();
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

// The rows are taken as they are: colours and pictures of cells the list does not have are never
// asked for, as the view asks only for its own cells.
int ColumnListModel::append(std::vector<ListRow> rows)
{
    if (rows.empty()) {
        return -1;
    }
    const std::size_t first = rows_.size();
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + rows.size()) - 1);
    if (rows_.empty()) {
        rows_ = std::move(rows);
    } else {
        rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                     std::make_move_iterator(rows.end()));
    }
    endInsertRows();
    return static_cast<int>(first);
}

void ColumnListModel::remove(int row)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    if (static_cast<std::size_t>(row) < states_.size()) {
        states_.erase(states_.begin() + row);
    }
    endRemoveRows();
}

void ColumnListModel::clear()
{
    beginResetModel();
    rows_.clear();
    states_.clear();
    endResetModel();
}

// A row's state is made when it is first needed, so a batch of rows costs nothing when handed
// over.
ColumnListModel::RowState& ColumnListModel::state_at(int row) const
{
    const auto at = static_cast<std::size_t>(row);
    if (at >= states_.size()) {
        states_.resize(at + 1);
    }
    return states_[at];
}

bool ColumnListModel::valid(int row, int column) const
{
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

const ListRow::CellPicture* ColumnListModel::picture_of(int row, int column) const
{
    if (!valid(row, column)) {
        return nullptr;
    }
    const auto* shown = entry_of(row_at(row).pictures, column);
    return shown && !shown->bytes.empty() ? shown : nullptr;
}

// The icon of a cell's picture: made when the cell is first drawn and kept with the row; a
// picture prepared off the window thread is taken as it is, others are decoded when painted.
QIcon ColumnListModel::icon_of(int row, int column) const
{
    const ListRow::CellPicture* shown = picture_of(row, column);
    if (!shown) {
        return {};
    }
    const auto place = static_cast<std::size_t>(shown - row_at(row).pictures.data());
    std::vector<QIcon>& icons = state_at(row).icons;
    if (icons.size() <= place) {
        icons.resize(row_at(row).pictures.size());
    }
    QIcon& icon = icons[place];
    if (icon.isNull()) {
        const QImage* prepared = prepared_image(shown->prepared);
        icon = prepared ? QIcon(QPixmap::fromImage(*prepared))
                        : lazy_picture_icon(QByteArray(
                              shown->bytes.data(), static_cast<qsizetype>(shown->bytes.size())));
    }
    return icon;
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
    const ListRow::CellPicture* shown = picture_of(row, column);
    return shown ? shown->bytes : std::string();
}

void ColumnListModel::set_picture(int row, int column, const std::string& bytes)
{
    if (!valid(row, column)) {
        return;
    }
    std::vector<ListRow::CellPicture>& pictures = row_at(row).pictures;
    std::erase_if(pictures,
                  [column](const ListRow::CellPicture& picture) { return picture.cell == column; });
    if (!bytes.empty()) {
        pictures.push_back({column, bytes, nullptr});
    }
    // The icons follow the row's pictures in order; they are made again when drawn.
    state_at(row).icons.clear();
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
    return row >= 0 && static_cast<std::size_t>(row) < states_.size() &&
           states_[static_cast<std::size_t>(row)].checked;
}

void ColumnListModel::set_checked(int row, bool checked)
{
    if (row >= 0 && row < rowCount()) {
        state_at(row).checked = checked;
        changed(row, 0, check_role);
    }
}
