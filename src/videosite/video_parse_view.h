#pragma once

#include "videosite/stream_choice.h"

#include <functional>
#include <string>
#include <vector>

// One row of the parts list: the part's number ("P1"), title, duration and the site's cid.
struct VideoPart
{
    std::string number;
    std::string title;
    std::string duration;
    std::string cid;

    bool operator==(const VideoPart&) const = default;
};

// What the page shows of a parsed video besides its parts: the title, the description, the bytes
// of the cover picture and the six counter titles ("播放：240.42万", ...), in the counter bar's
// order.
struct VideoDetails
{
    std::string title;
    std::string description;
    std::string cover;
    std::vector<std::string> counters;

    bool operator==(const VideoDetails&) const = default;
};

// The rows of buttons the streams and subtitles of a download are chosen on.
enum class ChoiceRow { Quality, Codec, Audio, Subtitle };

// The video parse page as the page shows it: the address input with its grey hint, the parse
// button, the video's details, the parts list with a check per row, and the quality, codec, audio
// and subtitle rows. The parts list's pop-up menu is the page's (VideoParsePage::menu_entries).
class VideoParseView
{
public:
    virtual ~VideoParseView() = default;

    // Shows `text` in the address input: grey when it is the hint, black when it is the user's.
    virtual void show_input(const std::string& text, bool hint) = 0;
    // The parse button is enabled or not.
    virtual void enable_parse(bool enabled) = 0;
    virtual void show_details(const VideoDetails& details) = 0;
    // Replaces the parts list's rows by `parts`, none ticked.
    virtual void show_parts(const std::vector<VideoPart>& parts) = 0;
    // Ticks the rows of the parts list as `checked` says, row by row.
    virtual void show_part_checks(const std::vector<bool>& checked) = 0;
    // Replaces the buttons of `row` by one per entry: those that may not be chosen grey and
    // disabled, the chosen one selected. A subtitle entry that may not be chosen says why there is
    // none to choose.
    virtual void show_choice_row(ChoiceRow row, const std::vector<ChoiceEntry>& entries) = 0;
    // Marks the chosen entry of `row`, whose buttons show `entries` already, without drawing them
    // again: the clicked button stays while its click is handled.
    virtual void mark_choice_row(ChoiceRow row, const std::vector<ChoiceEntry>& entries) = 0;

    // The user asked for a parse (the parse button, or Enter in the input) of `input`.
    virtual void on_parse(std::function<void(const std::string& input)> handler) = 0;
    // The input gained or lost the focus; `text` is what it holds then.
    virtual void
    on_input_focus(std::function<void(bool gained, const std::string& text)> handler) = 0;
    // A row of the parts list was ticked or unticked.
    virtual void on_part_check(std::function<void(int row, bool checked)> handler) = 0;
    // The current row of the parts list changed (-1: none).
    virtual void on_current_part(std::function<void(int row)> handler) = 0;
    // The user clicked entry `entry` of the entries `row` was last shown with.
    virtual void on_choice(std::function<void(ChoiceRow row, int entry)> handler) = 0;
};
