#pragma once

#include <string>
#include <vector>

// What became of one request to the download list.
enum class DownloadOutcome {
    // No video is resolved on the page, so there is nothing to download.
    NoVideo,
    VideoCreated,
    MusicCreated,
    // A row for the same title and folder is in the list.
    TaskExists,
    // The final file is already in its folder.
    FileExists,
    VideoFailed,
    AudioFailed,
    MusicFailed,
};

// A tip: its icon (success or failure) and its text.
class Tips;

struct OutcomeTip
{
    bool success = false;
    std::string text;

    bool operator==(const OutcomeTip&) const = default;
};

// The tip for one request ("解析任务创建完成", "文件已经存在", ...).
OutcomeTip outcome_tip(DownloadOutcome outcome);

// One tip for a batch of requests: "nothing chosen" for none, the common tip when every request
// ended alike, otherwise how many were created, were already there and failed.
OutcomeTip batch_tip(const std::vector<DownloadOutcome>& outcomes);

// Shows `tip` with the icon of its outcome.
void show_outcome_tip(Tips& tips, const OutcomeTip& tip);
