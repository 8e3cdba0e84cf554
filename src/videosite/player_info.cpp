/*
 * Reads a player answer into a PlayerInfo: the subtitle tracks that have a file, whether subtitles
 * need a sign-in, and the video's view points. Entries are walked by index as "path[i].field"
 * paths in the JsonDoc, and subtitle_label gives the name a track is shown with.
 */
#include "videosite/player_info.h"

#include "data/json_doc.h"
#include "videosite/answer_seconds.h"

namespace {

std::string indexed(const std::string& array_path, int index)
{
    return array_path + "[" + std::to_string(index) + "]";
}

std::string https_address(std::string address)
{
    // An address given without a scheme, such as "//host/a.json", gets "https:" in front; any
    // other text is kept as it is.
    return address.compare(0, 2, "//") == 0 ? "https:" + address : address;
}

bool is_machine_language(const std::string& language)
{
    return language.compare(0, 3, "ai-") == 0;
}

} // namespace

PlayerInfo player_info_of(const JsonDoc& answer)
{
    PlayerInfo info;
    const std::string subtitles = "data.subtitle.subtitles";
    for (int i = 0; i < answer.count(subtitles); ++i) {
        const std::string entry = indexed(subtitles, i);
        SubtitleTrack track{answer.get_text(entry + ".lan"), answer.get_text(entry + ".lan_doc"),
                            https_address(answer.get_text(entry + ".subtitle_url"))};
        // A track counts as machine-made when either AI field is nonzero or its language tag
        // starts with "ai-".
        track.machine = answer.get_int(entry + ".ai_type") != 0 ||
                        answer.get_int(entry + ".ai_status") != 0 ||
                        is_machine_language(track.language);
        // An entry without a file has nothing to download.
        if (!track.url.empty())
            info.subtitles.push_back(std::move(track));
    }
    info.subtitles_need_sign_in = answer.get_int("data.need_login_subtitle") != 0;
    const std::string points = "data.view_points";
    for (int i = 0; i < answer.count(points); ++i) {
        const std::string entry = indexed(points, i);
        // Each point's title with its start and end in seconds.
        info.view_points.push_back({answer.get_text(entry + ".content"),
                                    seconds_at(answer, entry + ".from"),
                                    seconds_at(answer, entry + ".to")});
    }
    return info;
}

std::string subtitle_label(const SubtitleTrack& track)
{
    // Machine tracks get a marker after their name, so the two kinds stay apart in a list.
    return track.machine ? track.name + "（AI）" : track.name;
}
