#pragma once

#include "videosite/player_info.h"
#include "videosite/stream_choice.h"

#include <string>
#include <vector>

// The subtitle row of the parse page: one toggle per subtitle the parsed video offers (machine
// ones marked "（AI）"), none chosen at first. The languages chosen are what a download writes.
// When there is none to offer, one entry that may not be chosen says why.
class SubtitleChoice
{
public:
    // Offers the subtitles of the player answer; the choice starts empty.
    void offer(const PlayerInfo& info);
    // Offers nothing (a failed or running parse).
    void clear();
    // Chooses entry `entry` when it was not chosen, else unchooses it; an entry that is no
    // subtitle changes nothing.
    void toggle(int entry);

    // The entries of the row, their ids their index.
    std::vector<ChoiceEntry> rows() const;
    // The site's language tags of the chosen subtitles, in the order offered.
    std::vector<std::string> chosen_languages() const;

private:
    bool answered_ = false;
    bool needs_sign_in_ = false;
    std::vector<SubtitleTrack> offered_;
    std::vector<bool> chosen_;
};
