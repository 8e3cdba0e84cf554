#pragma once

#include "services/menu_commands.h"

#include <string>
#include <vector>

class DownloadList;
class Tips;
class UiKit;
class VideoParsePage;
class VideoSiteClient;

// What the download commands of the parts list work with: the page's parsed video, the site that
// resolves a part's streams, the list that downloads them and the folder the merged files go to
// (video_dir + the video's title).
struct VideoDownloadContext
{
    UiKit& kit;
    Tips& tips;
    const VideoSiteClient& site;
    DownloadList& list;
    const VideoParsePage& page;
    std::string video_dir;
};

// The download entries of the parts list's pop-up menu: "下载此项" (the current part), "下载选中"
// (every ticked part, in list order) and "下载全部" (every part, in list order, letting waiting
// window events run before each one). Each hands its parts to the list with the page's video, the
// chosen qualities and the cover, and shows one tip for what became of them all (created, already
// there, failed, or nothing chosen).
std::vector<MenuEntry> video_download_entries(VideoDownloadContext context);
