/*
 * Talks to the platform's web endpoints: a song search; a phone-site info call that gives title,
 * singer, picture and often the audio address; a CDN tracker tried when that address is missing;
 * and a two-step lyric search and download. Song keys are hexadecimal hashes, checked before any
 * request is made. Every host passes through base_of, so base_ can send all requests to one host.
 * Search rows carry only id, title and author, and addresses and pictures come later through
 * resolve_addresses.
 */
#include "music/kugou_platform.h"

#include "data/json_doc.h"
#include "data/md5.h"
#include "music/music_search.h"
#include "music/platform_answer.h"
#include "net/web_action.h"

namespace {

constexpr const char* search_host = "https://songsearch.kugou.com";
constexpr const char* song_host = "https://m.kugou.com";
constexpr const char* tracker_host = "https://trackercdn.kugou.com";
constexpr const char* lyric_host = "https://lyrics.kugou.com";
constexpr const char* phone_agent =
    "User-Agent: Mozilla/5.0 (iPhone; CPU iPhone OS 16_0 like Mac OS X) AppleWebKit/605.1.15 "
    "(KHTML, like Gecko) Version/16.0 Mobile/15E148 Safari/604.1";
// The info page can report rate limiting in its errcode, so this is checked after a successful
// parse.
constexpr int rate_limited_code = 1002;

// A song key of the platform: hexadecimal digits.
bool is_hash(const std::string& text)
{
    // Either letter case is accepted; empty text is no key, so song and id_in_address turn it
    // away.
    return !text.empty() && text.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
}

// The song's information page as the phone site asks it: title, singer, address and picture.
PlatformFailure song_info(const std::string& base, const std::string& hash, const WebAction& action,
                          JsonDoc& doc)
{
    WebRequest request{base_of(base, song_host) +
                       "/app/i/getSongInfo.php?cmd=playInfo&hash=" + hash};
    request.headers = phone_agent;
    const PlatformFailure failure = fetch_json(request, action, doc);
    if (failure != PlatformFailure::None)
        return failure;
    // Even a parsed page fails when errcode says rate limited. Callers read doc only when None
    // comes back.
    return doc.get_int("errcode") == rate_limited_code ? PlatformFailure::RateLimited
                                                       : PlatformFailure::None;
}

std::string picture_of(const JsonDoc& doc)
{
    std::string picture = doc.get_text("imgUrl");
    // The picture template holds "{size}", 6 characters, which is replaced with 400:
    // ".../{size}/a.jpg" becomes ".../400/a.jpg". Addresses without it pass unchanged.
    const std::size_t size = picture.find("{size}");
    if (size != std::string::npos)
        picture.replace(size, 6, "400");
    return picture;
}

// The address the CDN tracker gives for `hash`; empty when it gives none.
std::string tracker_address(const std::string& base, const std::string& hash,
                            const WebAction& action)
{
    WebRequest request{base_of(base, tracker_host) +
                       "/i/v2/?key=" + md5_hex(hash + "kgcloudv2", false) + "&hash=" + hash +
                       "&appid=1005&pid=2&cmd=25&behavior=play"};
    JsonDoc doc;
    if (fetch_json(request, action, doc) != PlatformFailure::None)
        return {};
    // url comes either as an array, of which the first entry is taken, or as a single string.
    return doc.kind("url") == JsonKind::array ? doc.get_text("url[0]") : doc.get_text("url");
}

} // namespace

PlatformSongs KugouPlatform::search(const std::string& keyword, int page,
                                    const WebAction& action) const
{
    // The page is sent as given, 1 being the first, with ten rows per page.
    WebRequest request{base_of(base_, search_host) + "/song_search_v2?keyword=" +
                       percent_encode_all(keyword) + "&page=" + std::to_string(page) +
                       "&pagesize=10&platform=WebFilter&filter=2&privilege_filter=0&area_code=1"};
    JsonDoc doc;
    PlatformSongs found;
    found.failure = fetch_json(request, action, doc);
    if (found.failure != PlatformFailure::None)
        return found;
    // A body without a data.lists array counts as a changed answer, not as nothing found.
    if (doc.kind("data.lists") != JsonKind::array) {
        found.failure = PlatformFailure::ChangedShape;
        return found;
    }
    const int count = doc.count("data.lists");
    for (int i = 0; i < count; ++i) {
        const std::string item = "data.lists[" + std::to_string(i) + "].";
        PlatformSong song;
        song.id = doc.get_text(item + "FileHash");
        song.title = doc.get_text(item + "SongName");
        song.author = doc.get_text(item + "SingerName");
        // One malformed row fails the whole page, so no partial list is returned.
        if (!is_hash(song.id) || song.title.empty())
            return {PlatformFailure::ChangedShape, {}};
        found.songs.push_back(std::move(song));
    }
    return found;
}

PlatformSongs KugouPlatform::song(const std::string& id, const WebAction& action) const
{
    // Not a hash: answered as not found without any request.
    if (!is_hash(id))
        return {PlatformFailure::NotFound, {}};
    JsonDoc doc;
    const PlatformFailure failure = song_info(base_, id, action, doc);
    if (failure != PlatformFailure::None)
        return {failure, {}};
    PlatformSong song;
    song.id = id;
    song.title = doc.get_text("songName");
    song.author = doc.get_text("singerName");
    song.picture = picture_of(doc);
    // An info page with no title is taken as an unknown song.
    if (song.title.empty())
        return {PlatformFailure::NotFound, {}};
    return {PlatformFailure::None, {std::move(song)}};
}

std::string KugouPlatform::id_in_address(const std::string& address) const
{
    constexpr std::string_view marker = "kugou.com/song/#hash=";
    const std::size_t at = address.find(marker);
    if (at == std::string::npos)
        return {};
    const std::string rest = address.substr(at + marker.size());
    const std::string hash = rest.substr(0, rest.find_first_of("&/?#"));
    return is_hash(hash) ? hash : std::string();
}

void KugouPlatform::resolve_addresses(std::span<PlatformSong> songs, const WebAction& action) const
{
    for (PlatformSong& song : songs) {
        JsonDoc doc;
        // The info call is repeated because search rows carry no address. A failure stays on the
        // song, and the resolver shows its tip.
        song.failure = song_info(base_, song.id, action, doc);
        if (song.failure != PlatformFailure::None)
            continue;
        if (song.picture.empty())
            song.picture = picture_of(doc);
        // The info page's url comes first, and the tracker is asked only when it is empty.
        song.address = doc.get_text("url");
        if (song.address.empty())
            song.address = tracker_address(base_, song.id, action);
        // Neither gives a free song's address to everyone: it is one to pay for.
        song.failure = song.address.empty() ? PlatformFailure::Paid : PlatformFailure::None;
    }
}

std::string KugouPlatform::lyric(const PlatformSong& song, const WebAction& action) const
{
    const std::string base = base_of(base_, lyric_host);
    // The lyric search goes by title and hash, and only the first candidate's id and access key
    // are used.
    WebRequest search{base + "/search?ver=1&man=yes&client=pc&keyword=" +
                      percent_encode_all(song.title) + "&hash=" + song.id + "&timelength="};
    JsonDoc found;
    if (fetch_json(search, action, found) != PlatformFailure::None)
        return {};
    const std::string id = found.get_text("candidates[0].id");
    const std::string key = found.get_text("candidates[0].accesskey");
    // A missing id or key means no lyric, returned as empty text like every failure here.
    if (id.empty() || key.empty())
        return {};
    WebRequest download{base + "/download?ver=1&client=pc&id=" + percent_encode_all(id) +
                        "&accesskey=" + percent_encode_all(key) + "&fmt=lrc&charset=utf8"};
    JsonDoc lyric;
    if (fetch_json(download, action, lyric) != PlatformFailure::None)
        return {};
    // The downloaded content is base64, so it is decoded before lrc_lines.
    return lrc_lines(base64_decoded(lyric.get_text("content")));
}
