/*
 * Talks to the platform's eapi endpoints to search for songs, look up one song, resolve play
 * addresses and fetch lyrics. Search and detail requests go through ask_songs, which turns a JSON
 * song array into PlatformSongs and treats any missing id or title as a changed answer shape.
 * resolve_addresses fetches addresses for a batch of songs in one request, then matches entries
 * back by id and records why a song has none. Every host can be replaced by base_ through base_of;
 * lyric sends a plain form post, while the other requests use eapi.
 */
#include "music/netease_platform.h"

#include "data/json_doc.h"
#include "music/netease_eapi.h"
#include "music/platform_answer.h"
#include "net/web_action.h"

namespace {

// Search and detail share one host, addresses use another, and lyrics use the web host.
constexpr const char* search_host = "https://interface.music.163.com";
constexpr const char* address_host = "https://interface3.music.163.com";
constexpr const char* web_host = "https://music.163.com";
constexpr const char* search_path = "/eapi/cloudsearch/pc";
constexpr const char* detail_path = "/eapi/v3/song/detail";
constexpr const char* address_path = "/eapi/song/enhance/player/url";
// Sent as the search limit; the offset in search multiplies by the same 10.
constexpr const char* page_size = "10";
constexpr const char* bitrate = "320000";
constexpr const char* client_headers =
    "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0 Safari/537.36\r\nReferer: https://music.163.com/";

// The answer codes of the platform that say why there is nothing.
constexpr int rate_limited_code = 405;
// Answer codes read from the JSON body, not the HTTP status.
constexpr int blocked_code = -460;
constexpr int paid_code = -110;
constexpr int not_found_code = 404;
// The fee kinds of a song that needs a subscription or a purchase.
constexpr int vip_fee = 1;
// Fee kinds that mark a song as paid, both in listings and in address entries.
constexpr int album_fee = 4;

WebRequest eapi_request(const std::string& base, const std::string& path, const std::string& json)
{
    // The same path appears in the URL and inside the encrypted params, so both must name one
    // endpoint.
    WebRequest request{base + path, HttpMethod::Post, "params=" + eapi_params(path, json)};
    request.headers = client_headers;
    request.cookies = "os=pc";
    return request;
}

PlatformFailure failure_of_code(int code)
{
    // Any code not listed here is reported as ChangedShape.
    switch (code) {
    case rate_limited_code:
        return PlatformFailure::RateLimited;
    case blocked_code:
        return PlatformFailure::Blocked;
    default:
        return PlatformFailure::ChangedShape;
    }
}

// Why the address entry at `item` (with no address) of `song` has none.
PlatformFailure address_failure(const JsonDoc& doc, const std::string& item,
                                const PlatformSong& song)
{
    const int code = doc.get_int(item + "code");
    const int fee = doc.get_int(item + "fee");
    // Paid when the entry's code or fee says so, or when the song's listing already flagged it.
    if (code == paid_code || fee == vip_fee || fee == album_fee || song.paid)
        return PlatformFailure::Paid;
    // Example: code 404 with fee 0 on an unpaid song gives Blocked; code 0 with fee 0 still gives
    // Paid.
    return code == not_found_code || code == blocked_code ? PlatformFailure::Blocked
                                                          : PlatformFailure::Paid;
}

} // namespace

// `songs` is the JSON path of the song array, such as "result.songs". A request failure, a non-200
// body code or a wrong shape returns with no songs.
PlatformSongs NeteasePlatform::ask_songs(const char* host, const std::string& path,
                                         const std::string& json, const std::string& songs,
                                         const WebAction& action) const
{
    WebRequest request = eapi_request(base_of(base_, host), path, json);
    JsonDoc doc;
    PlatformSongs found;
    found.failure = fetch_json(request, action, doc);
    if (found.failure != PlatformFailure::None)
        return found;
    if (doc.get_int("code") != 200) {
        found.failure = failure_of_code(doc.get_int("code"));
        return found;
    }
    if (doc.kind(songs) != JsonKind::array) {
        // A search past the last page has no songs at all.
        found.failure = doc.kind(songs) == JsonKind::null && path == search_path
                            ? PlatformFailure::None
                            : PlatformFailure::ChangedShape;
        return found;
    }
    const int count = doc.count(songs);
    for (int i = 0; i < count; ++i) {
        // Builds a prefix such as "result.songs[2]." so field names can be appended.
        const std::string item = songs + "[" + std::to_string(i) + "].";
        PlatformSong song;
        song.id = doc.get_text(item + "id");
        song.title = doc.get_text(item + "name");
        song.author = joined_names(doc, item + "ar", "name");
        const int fee = doc.get_int(item + "fee");
        song.paid = fee == vip_fee || fee == album_fee;
        const std::string picture = doc.get_text(item + "al.picUrl");
        if (!picture.empty())
            song.picture = picture + "?param=300y300";
        // One incomplete song discards the whole answer rather than returning a partial list.
        if (song.id.empty() || song.title.empty()) {
            found.failure = PlatformFailure::ChangedShape;
            found.songs.clear();
            return found;
        }
        found.songs.push_back(std::move(song));
    }
    return found;
}

PlatformSongs NeteasePlatform::search(const std::string& keyword, int page,
                                      const WebAction& action) const
{
    // Pages start at 1: page 1 gives offset 0, and page 3 gives offset 20.
    const std::string json = "{\"s\":" + json_quoted(keyword) +
                             ",\"type\":1,\"limit\":" + page_size +
                             ",\"offset\":" + std::to_string((page - 1) * 10) + ",\"total\":true}";
    return ask_songs(search_host, search_path, json, "result.songs", action);
}

PlatformSongs NeteasePlatform::song(const std::string& id, const WebAction& action) const
{
    // Only all-digit ids are sent, which keeps the id text built below valid JSON. "12a" is
    // refused without a request.
    if (id.empty() || leading_digits(id) != id)
        return {PlatformFailure::NotFound, {}};
    PlatformSongs found =
        ask_songs(search_host, detail_path, "{\"c\":" + json_quoted("[{\"id\":" + id + "}]") + "}",
                  "songs", action);
    // A well-formed answer with no song means the id names nothing.
    if (found.failure == PlatformFailure::None && found.songs.empty())
        found.failure = PlatformFailure::NotFound;
    return found;
}

std::string NeteasePlatform::id_in_address(const std::string& address) const
{
    if (address.find("music.163.com/") == std::string::npos)
        return {};
    const std::size_t at = address.find("song?id=");
    return at == std::string::npos ? std::string() : leading_digits(address.substr(at + 8));
}

void NeteasePlatform::resolve_addresses(std::span<PlatformSong> songs,
                                        const WebAction& action) const
{
    // All ids go in one request, separated by commas.
    std::string ids;
    for (const PlatformSong& song : songs)
        ids += (ids.empty() ? "" : ",") + song.id;
    WebRequest request =
        eapi_request(base_of(base_, address_host), address_path,
                     "{\"ids\":" + json_quoted("[" + ids + "]") + ",\"br\":" + bitrate + "}");
    JsonDoc doc;
    PlatformFailure failure = fetch_json(request, action, doc);
    if (failure == PlatformFailure::None && doc.get_int("code") != 200)
        failure = failure_of_code(doc.get_int("code"));
    if (failure == PlatformFailure::None && doc.kind("data") != JsonKind::array)
        failure = PlatformFailure::ChangedShape;
    // Each song starts as NotFound, or with the shared failure, so a song missing from "data"
    // stays NotFound.
    for (PlatformSong& song : songs)
        song.failure = failure == PlatformFailure::None ? PlatformFailure::NotFound : failure;
    if (failure != PlatformFailure::None)
        return;
    // The entries come in any order: each names its song.
    const int count = doc.count("data");
    for (int i = 0; i < count; ++i) {
        const std::string item = "data[" + std::to_string(i) + "].";
        const std::string id = doc.get_text(item + "id");
        for (PlatformSong& song : songs) {
            if (song.id != id)
                continue;
            // A null or missing url gives an empty address, which then explains itself through
            // address_failure.
            song.address = doc.kind(item + "url") == JsonKind::text ? doc.get_text(item + "url")
                                                                    : std::string();
            song.failure =
                song.address.empty() ? address_failure(doc, item, song) : PlatformFailure::None;
        }
    }
}

std::string NeteasePlatform::lyric(const PlatformSong& song, const WebAction& action) const
{
    // Any fetch failure gives an empty lyric; otherwise only the LRC lines of the answer are kept.
    WebRequest request{base_of(base_, web_host) + "/api/song/lyric", HttpMethod::Post,
                       "id=" + song.id + "&lv=-1&kv=-1&tv=-1"};
    request.headers = client_headers;
    JsonDoc doc;
    if (fetch_json(request, action, doc) != PlatformFailure::None)
        return {};
    return lrc_lines(doc.get_text("lrc.lyric"));
}
