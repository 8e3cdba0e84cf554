#pragma once

#include "kit/window_kit.h"

#include <string>
#include <vector>

// A comment file read into the rows of the comment list: the file's last comment first, each row
// showing its moment in the video, its text in its own colour and its sending time. Made on a
// worker, so the window only adds the finished rows.
struct CommentList
{
    // The file the rows come from; empty when it was refused.
    std::string file;
    std::vector<ListRow> rows;

    int count() const { return static_cast<int>(rows.size()); }
};

// Reads `comment_file` into rows. A file too large to list (over 16 MB or 50,000 comments), or
// one the pattern cannot run on, is dropped and gives no rows.
CommentList list_comments(std::string comment_file);
