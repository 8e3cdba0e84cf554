#pragma once

#include "music/music_track.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

// The music page's results as the rows of its list, over the tracks' records: the picture, the
// title and the author, greyed when the track cannot be played, each row 50 pixels high. A
// picture becomes an icon only when its cell is first drawn, and is kept with its row.
class MusicResultsModel : public QAbstractTableModel
{
public:
    enum Column { Picture, Title, Author, ColumnCount };

    // The row's index in the page's tracks.
    static constexpr int record_role = Qt::UserRole + 2;

    explicit MusicResultsModel(QObject* parent);

    // Shows `tracks` from row `first` on in place of the rows there and after: rows present
    // before and after change in place (the chosen row stays chosen), the others go or come.
    void show_from(int first, const std::vector<MusicTrack>& tracks);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QIcon icon_of(std::size_t row) const;

    std::vector<MusicTrack> tracks_;
    // The icons made for the tracks' pictures, up to the last row drawn.
    mutable std::vector<QIcon> icons_;
};
