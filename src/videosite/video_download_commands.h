#pragma once

#include "download/download_outcome.h"
#include "download/download_record.h"
#include "services/menu_commands.h"

#include <functional>
#include <string>
#include <vector>

class ColumnListView;
class PartStreamRequests;
class Tips;
class VideoParsePage;
class VideoSiteClient;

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

// What the download commands of the parts list work with: the page's parsed video and its parts
// list, the site that resolves a part's streams and the requests that ask it, where the parts go
// and the folder the merged files go to (video_dir + the video's title).
struct VideoDownloadContext
{
    PartStreamRequests& requests;
    ColumnListView& parts;
    Tips& tips;
    const VideoSiteClient& site;
    VideoPartDownloads downloads;
    const VideoParsePage& page;
    std::string video_dir;
};

// The download entries of the parts list's pop-up menu: "下载此项" (the current part), "下载选中"
// (every ticked part, in list order) and "下载全部" (every part, in list order). Each takes the
// page's video, the chosen qualities, codec and the cover as they are when it runs, asks the site
// for the parts' streams on the video-site work queue and hands each part to the list as its answer
// arrives; one tip tells what became of them all (created, already there, failed, or nothing
// chosen) once the last answer is in.
std::vector<MenuEntry> video_download_entries(VideoDownloadContext context);
