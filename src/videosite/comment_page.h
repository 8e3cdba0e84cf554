#pragma once

#include "services/load_error.h"
#include "services/loader.h"
#include "videosite/comment_list.h"

#include <optional>
#include <string>

class ButtonView;
class ColumnListView;
class EditBoxView;
class GroupBoxView;
class LabelView;
class UiKit;
class Tips;
class VideoSiteClient;
class Workers;
struct AppPaths;

// Page 4 of the video-site tab: fetches a video's bullet-comment file, lists its comments in
// reverse file order with their moment, colour and sending time, saves the file as "弹幕.xml"
// under the comment folder and opens that folder. The file is fetched and read into rows on a
// worker; the window only shows the finished rows.
class CommentPage
{
public:
    CommentPage(UiKit& kit, const AppPaths& paths, Tips& tips, const VideoSiteClient& site,
                Workers& workers);

    // Puts `id` into the address box and parses it, as a click of the parse button would;
    // ignored while a parse runs.
    void parse_comments(const std::string& id);

    // Looks up the video named in the address box and lists its comments when they arrive, the
    // button disabled meanwhile.
    void parse();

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

    // Shows the comments listed on a worker and keeps their file as the last comment file; a
    // list without comments says it failed, and why when the site could not be reached.
    void show_list(CommentList list, std::optional<LoadError> error);
    // The folder the comments of the shown title are saved in; it never leaves the comment folder.
    std::string save_folder() const;

    const AppPaths& paths_;
    Tips& tips_;
    const VideoSiteClient& site_;
    // The text of the most recent comment file fetched; empty after a failed lookup.
    std::string comment_file_;
    // The number of comments listed from it.
    int comment_count_ = 0;
    // Set while a parse runs, so input handled during it cannot start a second one.
    bool parsing_ = false;
    EditBoxView& address_box_;
    ButtonView& parse_button_;
    LabelView& title_;
    GroupBoxView& count_frame_;
    ColumnListView& comments_;
    // Last, so a parse still running is stopped before the rest of the page goes away.
    Loader loader_;
};
