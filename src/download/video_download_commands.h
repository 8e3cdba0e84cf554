#pragma once

class Application;
class DownloadList;
class MainWindow;
class VideoParsePage;

// The download commands of the parts list's pop-up menu: "下载此项" (the current part), "下载选中"
// (every ticked part, in list order) and "下载全部" (every part, in list order, letting waiting
// window events run before each one). Each hands its parts to `list` with the page's video, the
// chosen qualities and the cover, and shows one tip for what became of them all (created,
// already there, failed, or nothing chosen); the merged files go to video_dir + the video's
// title.
void register_video_download_commands(Application& app, MainWindow& window,
                                      const VideoParsePage& page, DownloadList& list);
