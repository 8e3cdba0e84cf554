#pragma once

#include "videosite/video_lookup_view.h"

#include <string>

// What the cover page shows of a video: the cover and the author's avatar as the picture bytes
// fetched, and the video's texts. An empty one clears the page.
struct CoverVideo
{
    std::string cover;
    std::string description;
    std::string upload_time;
    std::string title;
    std::string avatar;
    std::string author;
};

// The cover page as the user sees it: the lookup's controls, and the video's cover, texts and
// author.
class CoverView : public VideoLookupView
{
public:
    virtual void show_video(const CoverVideo& video) = 0;
};
