#pragma once

#include <string>

class JsonDoc;
class Tips;
class UiKit;
class VideoSiteClient;

// Page 3 of the video-site tab: shows a video's cover at full size with its title, description,
// upload time and author, saves the cover under the cover folder in a folder named after the
// title, and opens that folder.
class CoverPage
{
public:
    // Registers the page's event handlers; covers are saved under `cover_dir` (ending in "/").
    CoverPage(UiKit& kit, Tips& tips, const VideoSiteClient& site, std::string cover_dir);

    // Looks the address input up, as a click on the parse button does.
    void parse();
    // Puts `input` into the address input (black) and looks it up.
    void parse_cover(const std::string& input);
    // Writes the shown cover into its file; writes nothing when no cover is shown.
    void save();
    // Opens the folder of the saved cover, or the cover folder when it does not exist yet.
    void open_folder();

    // Where save writes: cover_dir + title folder + "/" + the cover's file name, each name made
    // safe for a single path segment.
    std::string cover_file() const;
    // The folder open_folder opens.
    std::string folder_to_open() const;

private:
    std::string title_folder() const;
    // Shows the looked-up video with its cover picture.
    void show_video(const JsonDoc& view, const std::string& cover);
    void clear_video();

    UiKit& kit_;
    Tips& tips_;
    const VideoSiteClient& site_;
    std::string cover_dir_;
};
