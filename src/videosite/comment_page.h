#pragma once

#include "data/regex_matcher.h"

#include <string>

class UiKit;
class Tips;
class VideoSiteClient;
struct AppPaths;

// Page 4 of the video-site tab: fetches a video's bullet-comment file, lists its comments in
// reverse file order with their moment, colour and sending time, saves the file as "弹幕.xml"
// under the comment folder and opens that folder. Everything runs on the user-interface thread.
class CommentPage
{
public:
    CommentPage(UiKit& kit, const AppPaths& paths, Tips& tips, const VideoSiteClient& site);

    // Puts `id` into the address box and parses it, as a click of the parse button would.
    void parse_comments(const std::string& id);

    // Looks up the video named in the address box and lists its comments.
    void parse();

    // Keeps `comment_file` as the last comment file and lists its comments. A file too large to
    // list (over 16 MB or 50,000 comments) is dropped and counts as one without comments.
    void show_comments(std::string comment_file);

    // Writes the last comment file into the folder of the shown title; writes nothing when no
    // comment is listed.
    void save();
    void open_folder();

private:
    // The folder the comments of the shown title are saved in; it never leaves the comment folder.
    std::string save_folder() const;

    UiKit& kit_;
    const AppPaths& paths_;
    Tips& tips_;
    const VideoSiteClient& site_;
    // The most recent comment file fetched (empty after a failed lookup) and its comments.
    RegexMatcher comments_;
    // The number of comments listed from it.
    int comment_count_ = 0;
    // Set while a parse runs, so input handled during it cannot start a second one.
    bool parsing_ = false;
};
