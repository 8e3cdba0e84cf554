#pragma once

#include "videosite/comment_list.h"
#include "videosite/video_lookup_view.h"

#include <functional>
#include <string>
#include <vector>

// The bullet-comment page as the user sees it: the lookup's controls, the video's title, and the
// frame that counts the comments around the list of them.
class CommentView : public VideoLookupView
{
public:
    virtual void show_title(const std::string& title) = 0;
    // The count frame's title.
    virtual void show_count(const std::string& text) = 0;
    // Replaces the listed comments by `comments`, in their order.
    virtual void show_comments(std::vector<Comment> comments) = 0;
    // A transient note over the count frame's top-left corner.
    virtual void show_count_note(const std::string& text) = 0;

    // The mouse came over the count frame.
    virtual void on_count_hover(std::function<void()> handler) = 0;
};
