#pragma once

#include "kit/toolbar_view.h"
#include "videosite/player_info.h"

#include <string>
#include <vector>

// The subtitle row of the parse page: one toggle per subtitle the parsed video offers (machine
// ones marked "（AI）"), none chosen at first. The languages chosen are what a download writes.
// When there is none to offer, one disabled button says why.
class SubtitleChoice
{
public:
    explicit SubtitleChoice(ToolbarView& bar);

    // Offers the subtitles of the player answer; the choice starts empty.
    void offer(const PlayerInfo& info);
    // Offers nothing (a failed or running parse).
    void clear();

    // The site's language tags of the chosen subtitles, in the order offered.
    std::vector<std::string> chosen_languages() const;

private:
    void toggle(int button);

    ToolbarView& bar_;
    std::vector<SubtitleTrack> offered_;
    std::vector<bool> chosen_;
};
