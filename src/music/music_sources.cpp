/*
 * Builds the tables behind the source and kind boxes. Source codes and names come from two
 * bar-separated lists paired by position. Each table is built on its first call and kept for the
 * program's life.
 */
#include "music/music_sources.h"

#include <cstddef>

namespace {

std::vector<std::string> split_at_bars(const std::string& list)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Splits at every bar. "a||b" gives "a", "" and "b", and a text without a bar gives one part.
    for (std::size_t bar = list.find('|'); bar != std::string::npos; bar = list.find('|', start)) {
        parts.push_back(list.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(list.substr(start));
    return parts;
}

// The codes and names paired by position.
std::vector<MusicSource> make_sources()
{
    const auto codes = split_at_bars(
        "netease|qq|kugou|kuwo|xiami|baidu|1ting|migu|lizhi|qingting|ximalaya|5singyc|5singfc");
    const auto names = split_at_bars(
        "网易|QQ|酷狗|酷我|虾米|百度|一听|咪咕|荔枝|蜻蜓|喜马拉雅|5Sing原创|5Sing翻唱");
    std::vector<MusicSource> sources;
    // Pairs stop at the shorter list, so an extra code or name is dropped.
    for (std::size_t i = 0; i < codes.size() && i < names.size(); ++i)
        sources.push_back({codes[i], names[i]});
    return sources;
}

} // namespace

const std::vector<MusicSource>& music_sources()
{
    static const std::vector<MusicSource> sources = make_sources();
    return sources;
}

const std::vector<SearchKind>& search_kinds()
{
    static const std::vector<SearchKind> kinds = {
        {"音乐名称", "name"}, {"音乐ID", "id"}, {"音乐地址", "url"}};
    return kinds;
}
