#pragma once

#include "services/load_error.h"
#include "services/loader.h"
#include "videosite/cover_view.h"

#include <string>

class UiKit;
class VideoSiteClient;
class Workers;

// Page 3 of the video-site tab: shows a video's cover at full size with its title, description,
// upload time and author, saves the cover under the cover folder in a folder named after the
// title, and shows the saved cover in the file manager. It shows all this through its CoverView
// and keeps the video it shows, so saving writes what was fetched.
class CoverPage
{
public:
    // Shows the input's hint and registers the page's event handlers; covers are saved under
    // `cover_dir` (ending in "/"). The kit carries the lookups' results to the window thread.
    CoverPage(CoverView& view, UiKit& kit, const VideoSiteClient& site, Workers& workers,
              std::string cover_dir);

    // Looks `input` up (a video page address or a video number, as typed): the lookup and the
    // pictures are fetched on a worker and shown when they arrive, the button disabled meanwhile;
    // ignored while a lookup runs.
    void parse(const std::string& input);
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
    // What a lookup found: what the page shows, and the file name of the cover's address.
    struct Lookup
    {
        CoverVideo video;
        std::string cover_name;
    };

    // Runs on a worker: the "view" answer for the text as typed (a video page address or a
    // video number), then the cover and the author's avatar. Without a cover picture the lookup
    // failed.
    static Loaded<Lookup> look_up(const VideoSiteClient& site, const std::string& text,
                                  const LoadRun& run);
    std::string title_folder() const;
    // Shows the lookup, or clears the page when it failed, so the last video does not look like
    // the answer and nothing is left to save.
    void show_lookup(Loaded<Lookup> loaded);

    CoverView& view_;
    const VideoSiteClient& site_;
    std::string cover_dir_;
    bool parsing_ = false;
    // The video shown; empty after a failed lookup.
    Lookup shown_;
    // Last, so a lookup still running is stopped before the rest of the page goes away.
    Loader loader_;
};
