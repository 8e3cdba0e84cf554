#include "music/migu_platform.h"

#include "data/json_doc.h"
#include "music/music_search.h"
#include "music/platform_answer.h"
#include "net/web_action.h"

namespace {

constexpr const char* search_host = "https://app.u.nf.migu.cn";
constexpr const char* listen_host = "https://app.c.nf.migu.cn";
constexpr const char* detail_host = "https://c.musicapp.migu.cn";
constexpr const char* picture_host = "https://d.musicapp.migu.cn";
// The channel and user the PC client sends with every listen request.
constexpr const char* client_headers = "channel: 0146951\r\nuid: 1234";

// A picture address, made whole when the platform names only its path.
std::string picture_address(const std::string& base, const std::string& picture)
{
    // Full and empty addresses pass as they are. A path gains the picture host and a slash if it
    // lacks one, so "a/b.jpg" becomes the host followed by "/a/b.jpg".
    if (picture.empty() || picture.rfind("http", 0) == 0)
        return picture;
    return base_of(base, picture_host) + (picture.front() == '/' ? "" : "/") + picture;
}

} // namespace

PlatformSongs MiguPlatform::search(const std::string& keyword, int page,
                                   const WebAction& action) const
{
    WebRequest request{base_of(base_, search_host) +
                       "/pc/resource/song/item/search/v1.0?text=" + percent_encode_all(keyword) +
                       "&pageNo=" + std::to_string(page) + "&pageSize=10"};
    JsonDoc doc;
    PlatformSongs found;
    found.failure = fetch_json(request, action, doc);
    if (found.failure != PlatformFailure::None)
        return found;
    // The search answer is a bare JSON array, so the root path "" is checked and rows are named
    // "[i].".
    if (doc.kind("") != JsonKind::array) {
        found.failure = PlatformFailure::ChangedShape;
        return found;
    }
    const int count = doc.count("");
    for (int i = 0; i < count; ++i) {
        const std::string item = "[" + std::to_string(i) + "].";
        PlatformSong song;
        song.id = doc.get_text(item + "copyrightId");
        song.file_id = doc.get_text(item + "contentId");
        song.title = doc.get_text(item + "songName");
        // Singer names come from the singerList array, joined by joined_names.
        song.author = joined_names(doc, item + "singerList", "name");
        song.picture = picture_address(base_, doc.get_text(item + "img1"));
        song.lyric_address = doc.get_text(item + "ext.lrcUrl");
        // Both keys are checked because resolve_addresses puts them into its request unescaped;
        // one bad row fails the whole page.
        if (!is_letters_and_digits(song.id) || !is_letters_and_digits(song.file_id) ||
            song.title.empty())
            return {PlatformFailure::ChangedShape, {}};
        found.songs.push_back(std::move(song));
    }
    return found;
}

PlatformSongs MiguPlatform::song(const std::string& id, const WebAction& action) const
{
    if (!is_letters_and_digits(id))
        return {PlatformFailure::NotFound, {}};
    WebRequest request{base_of(base_, detail_host) +
                       "/MIGUM2.0/v1.0/content/resourceinfo.do?resourceType=2&copyrightId=" + id};
    JsonDoc doc;
    const PlatformFailure failure = fetch_json(request, action, doc);
    if (failure != PlatformFailure::None)
        return {failure, {}};
    PlatformSong song;
    song.id = id;
    song.file_id = doc.get_text("resource[0].contentId");
    song.title = doc.get_text("resource[0].songName");
    song.author = doc.get_text("resource[0].singer");
    song.picture = picture_address(base_, doc.get_text("resource[0].albumImgs[0].img"));
    song.lyric_address = doc.get_text("resource[0].lrcUrl");
    // Without a usable content id no address could be asked for later, so the song is reported as
    // not found.
    if (song.title.empty() || !is_letters_and_digits(song.file_id))
        return {PlatformFailure::NotFound, {}};
    return {PlatformFailure::None, {std::move(song)}};
}

std::string MiguPlatform::id_in_address(const std::string& address) const
{
    constexpr std::string_view marker = "music.migu.cn/v3/music/song/";
    const std::size_t at = address.find(marker);
    if (at == std::string::npos)
        return {};
    const std::string rest = address.substr(at + marker.size());
    // The id ends at the next /, ? or #: ".../v3/music/song/ABC123?from=x" gives "ABC123".
    const std::string id = rest.substr(0, rest.find_first_of("/?#"));
    return is_letters_and_digits(id) ? id : std::string();
}

void MiguPlatform::resolve_addresses(std::span<PlatformSong> songs, const WebAction& action) const
{
    for (PlatformSong& song : songs) {
        WebRequest request{base_of(base_, listen_host) +
                           "/MIGUM3.0/strategy/pc/listen/v1.0?netType=01&resourceType=2"
                           "&copyrightId=" +
                           song.id + "&contentId=" + song.file_id + "&toneFlag=PQ"};
        // Every listen request carries the channel and uid headers.
        request.headers = client_headers;
        JsonDoc doc;
        song.failure = fetch_json(request, action, doc);
        if (song.failure != PlatformFailure::None)
            continue;
        song.address = doc.get_text("data.url");
        // A reply without data.url is taken as a song that must be paid for.
        song.failure = song.address.empty() ? PlatformFailure::Paid : PlatformFailure::None;
    }
}

std::string MiguPlatform::lyric(const PlatformSong& song, const WebAction& action) const
{
    // No lyric address from search or details means no lyric, and no request is made.
    if (song.lyric_address.empty())
        return {};
    WebRequest request{song.lyric_address};
    // This address is fetched as the platform gave it, not through base_of.
    return lrc_lines(fetch_text(request, action));
}
