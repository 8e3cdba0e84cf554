/*
 * Holds the music page's tracks and keeps them matched to the rows the view draws. Every change
 * goes through replace_from, which redraws from a row on and then cuts and refills the stored
 * tracks from the same row.
 */
#include "music/music_list.h"

#include "kit/row_list_view.h"

#include <algorithm>
#include <iterator>

MusicList::MusicList(ColumnListView& list, MusicResultsView& view) : list_(list), view_(view) {}

void MusicList::show(std::vector<MusicTrack> tracks)
{
    replace_from(0, std::move(tracks));
}

void MusicList::append(std::vector<MusicTrack> tracks)
{
    replace_from(size(), std::move(tracks));
}

void MusicList::replace_from(int first, std::vector<MusicTrack> tracks)
{
    // A row past the end becomes size(), so append adds after the last row; a negative one becomes
    // 0.
    first = std::clamp(first, 0, size());
    view_.show_from(first, tracks);
    tracks_.erase(tracks_.begin() + first, tracks_.end());
    tracks_.insert(tracks_.end(), std::make_move_iterator(tracks.begin()),
                   std::make_move_iterator(tracks.end()));
}

int MusicList::current_row() const
{
    const int row = list_.current_row();
    // A control row that has no stored track counts as no choice.
    return row >= 0 && row < size() ? row : -1;
}

void MusicList::select(int row)
{
    list_.set_current_row(row);
    list_.scroll_to_row(row);
}
