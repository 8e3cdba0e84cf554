#pragma once

#include "music/music_results_view.h"
#include "music/music_track.h"

#include <vector>

class ColumnListView;

// The music page's results: the tracks as plain records, shown by the results view, and the list
// control that tells which row the user chose. The page and the preview player read tracks from
// here, never from the list. Call every member on the window thread.
class MusicList
{
public:
    MusicList(ColumnListView& list, MusicResultsView& view);

    ColumnListView& control() { return list_; }

    // Shows `tracks` instead of the ones shown now.
    void show(std::vector<MusicTrack> tracks);
    // Adds `tracks` after the ones shown now.
    void append(std::vector<MusicTrack> tracks);
    // Shows `tracks` from row `first` on (at most the number of rows shown now) in place of the
    // rows there, so a page can be shown again as more of it becomes known.
    void replace_from(int first, std::vector<MusicTrack> tracks);

    int size() const { return static_cast<int>(tracks_.size()); }
    // The track of `row`, which must be one of the rows shown.
    const MusicTrack& track(int row) const { return tracks_[static_cast<std::size_t>(row)]; }

    // The row the user chose; -1 when none.
    int current_row() const;
    // Chooses `row` and scrolls it into view.
    void select(int row);

private:
    ColumnListView& list_;
    MusicResultsView& view_;
    std::vector<MusicTrack> tracks_;
};
