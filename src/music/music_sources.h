#pragma once

#include <string>
#include <vector>

// One music platform the music-parsing service searches: the name the source box shows and the
// code the service is sent.
struct MusicSource
{
    std::string code;
    std::string name;
};

// The thirteen sources in the order of the source box, its first entry selected at start.
const std::vector<MusicSource>& music_sources();

// The search kinds of the kind box ("音乐名称", "音乐ID", "音乐地址") and the filter each sends.
struct SearchKind
{
    std::string title;
    std::string filter;
};
const std::vector<SearchKind>& search_kinds();
