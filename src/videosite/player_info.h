#pragma once

#include <string>
#include <vector>

class JsonDoc;

// A subtitle the site offers for a part.
struct SubtitleTrack
{
    // The site's language tag, such as "zh-CN", "en-US" or "ai-zh".
    std::string language;
    // Its name, such as "中文（中国）".
    std::string name;
    // The https address of its subtitle file.
    std::string url;
    // Made by the site's speech recognition rather than by a person.
    bool machine = false;

    bool operator==(const SubtitleTrack&) const = default;
};

// A chapter the uploader marked on the part's timeline.
struct ViewPoint
{
    std::string title;
    // Seconds from the start.
    double from = 0;
    double to = 0;

    bool operator==(const ViewPoint&) const = default;
};

// What the site's player answer tells of a part besides its streams.
struct PlayerInfo
{
    std::vector<SubtitleTrack> subtitles;
    // The list is empty because the viewer is signed out (the site gives subtitles to accounts
    // only).
    bool subtitles_need_sign_in = false;
    std::vector<ViewPoint> view_points;

    bool operator==(const PlayerInfo&) const = default;
};

// Reads a player answer (data.subtitle.subtitles[], data.need_login_subtitle,
// data.view_points[]); addresses starting with "//" get "https:".
PlayerInfo player_info_of(const JsonDoc& answer);

// The name a subtitle is offered under: its own, with "（AI）" for a machine one.
std::string subtitle_label(const SubtitleTrack& track);
