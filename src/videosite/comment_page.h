#pragma once

#include "services/load_error.h"
#include "services/loader.h"
#include "videosite/comment_list.h"
#include "videosite/comment_view.h"

#include <optional>
#include <string>

class UiKit;
class VideoSiteClient;
class Workers;

// Page 4 of the video-site tab: fetches a video's bullet-comment file, lists its comments in
// reverse file order with their moment, colour and sending time, saves the file as "弹幕.xml"
// under the comment folder and shows it in the file manager. The file is fetched and read into
// records on a worker; the window only shows the finished records, through the page's
// CommentView. The page keeps the title and the file it shows, so saving writes what was fetched.
class CommentPage
{
public:
    // Shows the input's hint and registers the page's event handlers; files are saved under
    // `barrage_dir` (ending in "/"). The kit carries the lookups' results to the window thread.
    CommentPage(CommentView& view, UiKit& kit, std::string barrage_dir, const VideoSiteClient& site,
                Workers& workers);

    // Puts `id` into the address box (black) and parses it; ignored while a parse runs.
    void parse_comments(const std::string& id);

    // Looks up the video named in `input` and lists its comments when they arrive, the button
    // disabled meanwhile; ignored while a parse runs.
    void parse(const std::string& input);

    // Keeps `comment_file` as the last comment file and lists its comments. A file too large to
    // list (over 16 MB or 50,000 comments) is dropped and counts as one without comments.
    void show_comments(std::string comment_file);

    // Writes the last comment file into the folder of the shown title; writes nothing when no
    // comment is listed.
    void save();
    void open_folder();

private:
    // What a parse found: the video's title and its comments.
    struct Lookup
    {
        std::string title;
        CommentList comments;
    };

    // Shows the comments read on a worker and keeps their file as the last comment file; a
    // list without comments says it failed, and why when the site could not be reached.
    void show_list(CommentList list, std::optional<LoadError> error);
    // The folder the comments of the shown title are saved in; it never leaves the comment folder.
    std::string save_folder() const;

    CommentView& view_;
    std::string barrage_dir_;
    const VideoSiteClient& site_;
    // The title of the last parse; empty after a failed lookup.
    std::string title_;
    // The text of the most recent comment file fetched; empty after a failed lookup.
    std::string comment_file_;
    // The number of comments listed from it.
    int comment_count_ = 0;
    // Set while a parse runs, so input handled during it cannot start a second one.
    bool parsing_ = false;
    // Last, so a parse still running is stopped before the rest of the page goes away.
    Loader loader_;
};
