#pragma once

#include "download/download_record.h"
#include "download/merge_extras.h"

#include <string>
#include <sys/types.h>

// Joins a downloaded video stream and audio stream into one MP4 (or Matroska) file by running the
// ffmpeg program in the background, so the window keeps handling events meanwhile. ffmpeg is
// started with an argument vector (never through a shell, so no path is ever parsed as a command)
// and writes to a side file; the output appears under its own name only when ffmpeg ended with
// status 0 and left a non-empty file, so a failed merge never leaves a broken file behind. Each
// stream is read as MP4 from its own file only, so a stream file holding a playlist or manifest
// makes the merge fail instead of sending ffmpeg to the files or addresses it names. An output
// ending in ".mkv" is written as Matroska, any other as MP4; in MP4 an HEVC stream is tagged
// "hvc1", the form other players (QuickTime, browsers, phones) open.
class MediaMerge
{
public:
    enum class State { Running, Succeeded, Failed };

    // Starts `ffmpeg` copying both streams into `output`, with the `extras` (subtitles, cover,
    // chapters and tags). A program that cannot be started makes the merge fail at once.
    MediaMerge(const std::string& ffmpeg, const std::string& video, const std::string& audio,
               std::string output, const MergeExtras& extras = {});
    // Ends a merge that still runs and removes what it wrote.
    ~MediaMerge();
    MediaMerge(const MediaMerge&) = delete;
    MediaMerge& operator=(const MediaMerge&) = delete;

    // Looks whether ffmpeg has ended, without waiting. Succeeded once the output is in place;
    // Failed when ffmpeg failed, wrote nothing or the output name was taken meanwhile.
    State poll();

private:
    State finish(int wait_status);

    std::string output_;
    std::string work_file_;
    pid_t process_ = -1;
    State state_ = State::Failed;
};

// The extension of the file a video part is merged into: ".mkv" when its chosen audio is the
// site's Hi-Res FLAC, which Debian 12's ffmpeg (5.1) puts into MP4 only as an experimental
// feature; ".mp4" for the others (AAC, and Dolby's E-AC-3, which MP4 carries).
std::string merged_file_extension(const VideoPartSource& source);

// The ffmpeg program: the one in `run_dir` when it holds one, else "ffmpeg" from the search path.
std::string ffmpeg_program(const std::string& run_dir);
// The ffprobe program, found the same way.
std::string ffprobe_program(const std::string& run_dir);
