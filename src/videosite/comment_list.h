#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One bullet comment as the comment list shows it: its moment in the video ("01:15"), its text,
// the opaque colour (0xAARRGGBB) its text is shown in, and when it was sent.
struct Comment
{
    std::string moment;
    std::string text;
    std::uint32_t color = 0xFF000000;
    std::string sent;

    bool operator==(const Comment&) const = default;
};

// A comment file read into comments, the file's last comment first. Made on a worker, so the
// window only shows the finished records.
struct CommentList
{
    // The file the comments come from; empty when it was refused.
    std::string file;
    std::vector<Comment> comments;

    int count() const { return static_cast<int>(comments.size()); }
};

// Reads `comment_file` into comments. A file too large to list (over 16 MB or 50,000 comments),
// or one the pattern cannot run on, is dropped and gives no comments.
CommentList list_comments(std::string comment_file);
