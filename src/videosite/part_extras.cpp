/*
 * Writes the side files of a downloaded video part: subtitle files for the chosen languages next
 * to the video, a cover picture, and an ffmetadata file holding the tags from video_tags and the
 * chapters from the player info. Subtitles and chapters need the player info; without it only the
 * cover and the metadata are written.
 */
#include "videosite/part_extras.h"

#include "data/file_paths.h"

#include <algorithm>
#include <filesystem>

namespace {

bool is_jpeg(const std::string& bytes)
{
    return bytes.compare(0, 3, "\xFF\xD8\xFF") == 0;
}

bool is_png(const std::string& bytes)
{
    return bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0;
}

// A language tag as the site writes them ("zh-CN", "ai-zh"): only then does it go into a name.
bool is_plain_tag(const std::string& tag)
{
    // Only letters, digits, '-' and '_' pass, so a tag cannot add a path separator or a dot to the
    // subtitle's file name.
    return !tag.empty() && std::all_of(tag.begin(), tag.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

bool exists(const std::string& path)
{
    std::error_code error;
    // A failed check counts as existing, so a path that cannot be checked is never overwritten.
    return std::filesystem::exists(path, error) || error;
}

void write_subtitles(const VideoSiteClient& site, const std::vector<SubtitleTrack>& offered,
                     const std::vector<std::string>& chosen, const std::string& output_stem)
{
    for (const SubtitleTrack& track : offered) {
        if (std::find(chosen.begin(), chosen.end(), track.language) == chosen.end() ||
            !is_plain_tag(track.language))
            continue;
        // An output of "d/v.mp4" with language "zh-CN" gives "d/v.zh-CN.srt".
        const std::string file = output_stem + "." + track.language + ".srt";
        if (exists(file))
            continue;
        const std::string srt = site.get_subtitle_srt(track.url);
        if (!srt.empty())
            write_file(file, srt);
    }
}

} // namespace

std::vector<std::pair<std::string, std::string>> video_tags(const VideoInfo& info,
                                                            const std::string& address)
{
    return {{"title", info.title},
            {"artist", info.owner.name},
            {"description", info.desc},
            {"date", info.stat.pubdate.substr(0, 10)},
            {"comment", address}};
}

void write_part_extras(const VideoSiteClient& site, const std::string& bvid, const std::string& cid,
                       const PartExtras& extras, const std::string& output,
                       const std::string& side_stem)
{
    std::error_code error;
    // Creates the side files' folder; the error_code overload keeps a failure from throwing.
    std::filesystem::create_directories(std::filesystem::path(side_stem).parent_path(), error);
    MediaMetadata metadata{extras.tags, {}};
    if (const std::optional<PlayerInfo> player = site.get_player_info(bvid, cid)) {
        const std::filesystem::path video(output);
        write_subtitles(site, player->subtitles, extras.subtitle_languages,
                        (video.parent_path() / video.stem()).string());
        for (const ViewPoint& point : player->view_points)
            metadata.chapters.push_back({point.title, point.from, point.to});
    }
    // The cover's leading bytes choose the extension; bytes of neither kind write no cover file.
    if (is_jpeg(extras.cover))
        write_file(side_stem + ".cover.jpg", extras.cover);
    else if (is_png(extras.cover))
        write_file(side_stem + ".cover.png", extras.cover);
    write_file(side_stem + ".ffmetadata", ffmetadata_text(metadata));
}
