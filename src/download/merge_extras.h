#pragma once

#include <string>
#include <utility>
#include <vector>

// A subtitle file a merge muxes into the file as a text track (mov_text in MP4, SubRip in
// Matroska).
struct MergeSubtitle
{
    std::string srt_file;
    // The ISO 639-2 code of its language, such as "chi".
    std::string language;
    // The name players show for the track, such as "zh-CN".
    std::string title;

    bool operator==(const MergeSubtitle&) const = default;
};

// What a merge writes into the file besides the video and audio streams.
struct MergeExtras
{
    std::vector<MergeSubtitle> subtitles;
    // A JPEG (".jpg") or PNG (".png") file embedded as the cover (an attached picture); none when
    // empty.
    std::string cover_file;
    // An ffmpeg metadata file (see ffmetadata_text) of the file's tags and chapters; none when
    // empty.
    std::string metadata_file;

    bool operator==(const MergeExtras&) const = default;
};

// A chapter of a media file.
struct MediaChapter
{
    std::string title;
    // Seconds from the start.
    double start = 0;
    double end = 0;
};

// The tags (title, artist, description, date, comment ...) and chapters of a media file.
struct MediaMetadata
{
    std::vector<std::pair<std::string, std::string>> tags;
    std::vector<MediaChapter> chapters;
};

// ffmpeg's metadata file of the tags and chapters (in milliseconds). Every key and value is
// escaped as the format wants ("=", ";", "#", "\" and line breaks behind a "\"), so a title from
// the site can add no tag or chapter of its own.
std::string ffmetadata_text(const MediaMetadata& metadata);

// The ffmpeg arguments that add the extras to a merge whose inputs 0 and 1 are the video and the
// audio stream: `inputs` follow those two inputs, `outputs` go before the output file. Every file
// is read as the format it must be and from a file only; every path and text is an argument of
// its own. Both empty without extras. `matroska` says the output is Matroska, which carries text
// tracks as SubRip instead of MP4's mov_text
// and the cover as an attachment.
struct MergeExtraArguments
{
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
};
MergeExtraArguments merge_extra_arguments(const MergeExtras& extras, bool matroska = false);

// The ISO 639-2 code of a language tag, which media files name their tracks by: "zh-CN",
// "zh-Hans" and the video site's "ai-zh" are "chi", "en-US" is "eng"; "und" for a language it
// does not know.
std::string iso639_2_of(const std::string& language_tag);

// The extras a video download left for its merge into `output`: the subtitle files
// "<output's name without .mp4>.<language tag>.srt" beside it, and the files
// "<side_stem>.cover.jpg" (or ".png") and "<side_stem>.ffmetadata" when they are there.
MergeExtras merge_extras_beside(const std::string& output, const std::string& side_stem);

// Removes the cover and metadata files of `side_stem` once the merged file holds them; the
// subtitle files stay beside the video.
void remove_merge_side_files(const std::string& side_stem);
