#pragma once

#include "services/load_error.h"
#include "services/loader.h"

#include <string>

class ButtonView;
class EditBoxView;
class LabelView;
class PictureView;
class Tips;
class UiKit;
class VideoSiteClient;
class Workers;

// Page 3 of the video-site tab: shows a video's cover at full size with its title, description,
// upload time and author, saves the cover under the cover folder in a folder named after the
// title, and opens that folder.
class CoverPage
{
public:
    // Registers the page's event handlers; covers are saved under `cover_dir` (ending in "/").
    CoverPage(UiKit& kit, Tips& tips, const VideoSiteClient& site, Workers& workers,
              std::string cover_dir);

    // Looks the address input up, as a click on the parse button does: the lookup and the
    // pictures are fetched on a worker and shown when they arrive, the button disabled meanwhile.
    void parse();
    // Puts `input` into the address input (black) and looks it up; ignored while a lookup runs.
    void parse_cover(const std::string& input);
    // Writes the shown cover into its file; writes nothing when no cover is shown.
    void save();
    // Shows the saved cover in its folder; the title's folder or the cover folder when there is
    // no saved cover yet.
    void open_folder();

    // Where save writes: cover_dir + title folder + "/" + the cover's file name, each name made
    // safe for a single path segment.
    std::string cover_file() const;

private:
    // What a lookup found.
    struct Lookup
    {
        std::string cover;
        std::string cover_name;
        std::string description;
        std::string upload_time;
        std::string title;
        std::string avatar;
        std::string author;
    };

    // Runs on a worker: the "view" answer for the text as typed (a video page address or a
    // video number), then the cover and the author's avatar. Without a cover picture the lookup
    // failed.
    static Loaded<Lookup> look_up(const VideoSiteClient& site, const std::string& text,
                                  const LoadRun& run);
    std::string title_folder() const;
    // Shows what the lookup found; a failed one clears the page, so the last video does not look
    // like the answer and nothing is left to save.
    // Shows the lookup, or clears the page when it failed.
    void show_lookup(const Loaded<Lookup>& loaded);

    Tips& tips_;
    const VideoSiteClient& site_;
    std::string cover_dir_;
    bool parsing_ = false;
    EditBoxView& address_input_;
    ButtonView& parse_button_;
    PictureView& cover_;
    EditBoxView& description_;
    LabelView& upload_time_;
    LabelView& title_;
    PictureView& avatar_;
    LabelView& author_;
    // Its tag holds the cover's file name.
    ButtonView& save_button_;
    // Last, so a lookup still running is stopped before the rest of the page goes away.
    Loader loader_;
};
