#pragma once

#include "download/merge_extras.h"
#include "videosite/video_site_client.h"

#include <string>
#include <utility>
#include <vector>

// What a video download writes for its merge besides the streams (see merge_extras_beside): the
// chosen subtitles as SRT files beside the video, the cover, and the tags and chapters.
struct PartExtras
{
    // The site's language tags of the subtitles to write.
    std::vector<std::string> subtitle_languages;
    // The cover picture's bytes; one that is neither JPEG nor PNG is left out.
    std::string cover;
    // The file's tags (see video_tags).
    std::vector<std::pair<std::string, std::string>> tags;
};

// The tags of a video's file: its title, uploader, description, publish date ("yyyy-MM-dd") and
// its address on the site.
std::vector<std::pair<std::string, std::string>> video_tags(const VideoInfo& info,
                                                            const std::string& address);

// Asks the site for the part's subtitles and chapters (view points), then writes what the merge
// into `output` takes: each chosen subtitle the part has as "<output without .mp4>.<tag>.srt"
// (never over a file that is there), and "<side_stem>.cover.jpg" (or ".png") and
// "<side_stem>.ffmetadata". What cannot be fetched or written is left out: the download goes on
// without it.
void write_part_extras(const VideoSiteClient& site, const std::string& bvid, const std::string& cid,
                       const PartExtras& extras, const std::string& output,
                       const std::string& side_stem);
