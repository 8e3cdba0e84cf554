/*
 * Keeps the music results as rows that can be rewritten from any row on. show_from updates in
 * place the rows present both before and after, removes the surplus or inserts the extra, and
 * signals each step so the view keeps its selection. icon_of makes an icon when a picture cell is
 * first asked for and caches it per row in icons_; show_from trims that cache from the first
 * rewritten row, so new pictures are made again.
 */
#include "app/views/music_results_model.h"

#include "kit/qt/control_style.h"
#include "kit/qt/lazy_picture_icon.h"

#include <QSize>
#include <algorithm>

namespace {

constexpr int row_height = 50;
constexpr Argb playable_color = 0xFF000000;
// A song that cannot be played or downloaded is greyed.
constexpr Argb unavailable_color = 0xFFA0A0A0;
const char* const column_titles[] = {"", "音乐名称", "作者"};

} // namespace

MusicResultsModel::MusicResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

void MusicResultsModel::show_from(int first, const std::vector<MusicTrack>& tracks)
{
    const int shown = rowCount();
    // A first row past the end appends: for example, 10 with 3 rows shown becomes 3.
    first = std::clamp(first, 0, shown);
    const int last = first + static_cast<int>(tracks.size());
    // For example, with 5 rows shown, first 2 and 2 tracks, last is 4, so row 4 goes and rows 2
    // and 3 change.
    if (last < shown) {
        beginRemoveRows({}, last, shown - 1);
        tracks_.resize(static_cast<std::size_t>(last));
        icons_.resize(std::min(icons_.size(), tracks_.size()));
        endRemoveRows();
    }
    const int kept = std::min(last, shown);
    for (int row = first; row < kept; ++row)
        tracks_[static_cast<std::size_t>(row)] = tracks[static_cast<std::size_t>(row - first)];
    // Their pictures may have changed: the icons are made again when drawn.
    icons_.resize(std::min(icons_.size(), static_cast<std::size_t>(first)));
    // Skipped when no row is rewritten, as when appending at the end, which would otherwise give
    // an empty range.
    if (first < kept)
        emit dataChanged(index(first, 0), index(kept - 1, ColumnCount - 1));
    if (last > shown) {
        beginInsertRows({}, shown, last - 1);
        // Only the tracks not already written over kept rows are added: with 5 rows shown, first 2
        // and 5 tracks, tracks 3 and 4 become rows 5 and 6.
        tracks_.insert(tracks_.end(), tracks.begin() + (shown - first), tracks.end());
        endInsertRows();
    }
}

int MusicResultsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(tracks_.size());
}

int MusicResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MusicResultsModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    const int column = index.column();
    if (row < 0 || row >= rowCount() || column < 0 || column >= ColumnCount)
        return {};
    const MusicTrack& track = tracks_[static_cast<std::size_t>(row)];
    switch (role) {
    case Qt::DisplayRole:
        if (column == Title)
            return QString::fromStdString(track.title);
        return column == Author ? QVariant(QString::fromStdString(track.author)) : QVariant();
    case Qt::DecorationRole: {
        const QIcon icon = column == Picture ? icon_of(static_cast<std::size_t>(row)) : QIcon();
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case Qt::ForegroundRole:
        if (column == Picture)
            return {};
        // Any text in unavailable greys both the title and the author.
        return to_qcolor(track.unavailable.empty() ? playable_color : unavailable_color);
    case Qt::SizeHintRole:
        return column == Picture ? QVariant(QSize(0, row_height)) : QVariant();
    case record_role:
        return row;
    default:
        return {};
    }
}

QVariant MusicResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return QString::fromUtf8(column_titles[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QIcon MusicResultsModel::icon_of(std::size_t row) const
{
    const std::string& picture = tracks_[row].picture;
    if (picture.empty())
        return {};
    // The cache grows only up to the row asked for. A row with no picture leaves a null icon,
    // which data reports as no decoration.
    if (icons_.size() <= row)
        icons_.resize(row + 1);
    QIcon& icon = icons_[row];
    if (icon.isNull())
        icon =
            lazy_picture_icon(QByteArray(picture.data(), static_cast<qsizetype>(picture.size())));
    return icon;
}
