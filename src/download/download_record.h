#pragma once

#include "download/picture_bytes.h"

#include <cstdint>
#include <string>
#include <vector>

// What a row of the download list fetches: one piece of music straight into its folder, or the
// video and audio streams of a video part, merged into one MP4 file once both are complete.
enum class DownloadKind { Music = 0, Video = 1 };

// Where a row's download stands. A finished row's code (merged video or music) is the type its
// history entry records.
enum class DownloadPhase {
    MusicRunning = 0,
    StreamsRunning = 1,
    MergePending = 2,
    Merged = 3,
    MusicDone = 4,
    // Downloaded, but the history could not record it: the row stays to say so until deleted.
    NotRecorded = 5,
    // A stream failed: the row shows why, and its pause button starts the stream again.
    StreamFailed = 7,
    // The download failed for good (a failed merge, an incomplete file, a file that is not
    // audio): the row stays, showing why, until deleted.
    Failed = 8,
    Finished = 9,
};

// What a video part was asked for at the site: enough to ask it again for fresh stream addresses
// of the same choice.
struct VideoPartSource
{
    std::string video_id;
    std::string cid;
    // The site's quality numbers as text.
    std::string video_quality;
    std::string audio_quality;
    // The site's number of the chosen video codec; empty for the site's first one.
    std::string codec;

    bool operator==(const VideoPartSource&) const = default;
};

// One download of the list as plain data: what it fetches, where it goes and where it stands.
// The list draws its rows from these records and never reads them back from the window.
struct DownloadRecord
{
    std::uint64_t id = 0;
    DownloadKind kind = DownloadKind::Music;
    // The title as it came, which the row shows.
    std::string shown_title;
    // The final file's name without extension, made one safe path segment.
    std::string title;
    // Destination folder, ending in "/".
    std::string folder;
    // Name of the temporary stream files (video rows): folder + "temp/" + stem + ".mp4"/".mp3".
    std::string stem;
    // The music's address, or the video part's video and audio stream addresses.
    std::string first_url;
    std::string second_url;
    // Addresses of the same streams tried, in order, when the first fails or is refused.
    std::vector<std::string> first_backups;
    std::vector<std::string> second_backups;
    // Empty for music.
    VideoPartSource source;
    // The row's picture bytes (cover or music picture), recorded with the history entry.
    PictureBytes picture;
    // The music or the video stream, and the audio stream; below 1 when creation failed.
    int first_handle = -1;
    int second_handle = -1;
    DownloadPhase phase = DownloadPhase::MusicRunning;
    // Sizes the engine reported when each task completed, checked against the files on disk.
    std::int64_t first_total = 0;
    std::int64_t second_total = 0;
    // Why the download failed for good (the detail line of a Failed row); empty otherwise.
    std::string failure;

    bool operator==(const DownloadRecord&) const = default;
};
