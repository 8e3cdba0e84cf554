#pragma once

#include "music/music_track.h"

#include <vector>

// The music page's results list as the page shows it: a row per track, drawn from the tracks'
// records (the picture, the title and the author, greyed when the track cannot be played).
class MusicResultsView
{
public:
    virtual ~MusicResultsView() = default;

    // Shows `tracks` from row `first` on (at most the number of rows shown now) in place of the
    // rows there and after; the rows before `first` stay as they are.
    virtual void show_from(int first, const std::vector<MusicTrack>& tracks) = 0;
};
