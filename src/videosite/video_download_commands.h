#pragma once

#include "download/download_outcome.h"
#include "download/download_record.h"
#include "videosite/video_parse_view.h"
#include "videosite/video_site_client.h"

#include <functional>
#include <string>
#include <vector>

class PartStreamRequests;
class Tips;

// One part handed to the download list: its two streams, the folder and title of the merged
// file, the cover picture and the part's cid.
struct VideoPartDownload
{
    std::string video_url;
    std::string audio_url;
    // Addresses of the same streams tried, in order, when the first fails.
    std::vector<std::string> video_backups;
    std::vector<std::string> audio_backups;
    std::string folder;
    std::string cover;
    std::string title;
    // What the part was asked for: the list asks the site again with it when the addresses expire.
    VideoPartSource source;
};

// Where the download commands hand their parts: whether a download of the title in the folder is
// listed already, and adding one (the application wires both to the download list).
struct VideoPartDownloads
{
    std::function<bool(const std::string& title, const std::string& folder)> listed;
    std::function<DownloadOutcome(const VideoPartDownload& part)> add;
};

// The parsed video as a download command takes it when it runs: its number (BV form; empty
// without one), what the site said of it (no cid after a failed lookup), its cover, the streams
// and subtitles chosen.
struct ChosenVideo
{
    std::string video_id;
    VideoInfo info;
    std::string cover;
    int quality = 0;
    int codec = 0;
    int audio = 0;
    std::vector<std::string> subtitles;
};

// What the download commands work with: the site that resolves a part's streams and the requests
// that ask it, the tips, where the parts go and the folder the merged files go to (video_dir +
// the video's title).
struct VideoDownloadContext
{
    PartStreamRequests& requests;
    Tips& tips;
    const VideoSiteClient& site;
    VideoPartDownloads downloads;
    std::string video_dir;
};

// Hands `parts` of `video` to the download list, in their order: those with a row for the same
// title and folder are refused at once, without a request; the others' streams are asked of the
// site on the video-site work queue and each part is added when its answer arrives. One tip tells
// what became of them all (created, already there, failed, or nothing chosen) once the last
// answer is in.
void download_parts(const VideoDownloadContext& context, const ChosenVideo& video,
                    const std::vector<VideoPart>& parts);
