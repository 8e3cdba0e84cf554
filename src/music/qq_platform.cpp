/*
 * Fetches songs, stream addresses and lyrics from QQ Music's JSON web services. search and song
 * each wrap one gateway request built by gateway_body and pass it to ask_songs, which posts it,
 * checks the answer's codes and turns the array or single object at a given path into
 * PlatformSongs. resolve_addresses asks the same gateway for the playable addresses of a batch of
 * songs in one request and matches each answer entry back to its songs by id. lyric reads a
 * separate lyric host and decodes the HTML character references in the answer before splitting it
 * into LRC lines.
 */
#include "music/qq_platform.h"

#include "data/json_doc.h"
#include "music/platform_answer.h"
#include "net/web_action.h"

#include <random>

namespace {

// Default hosts; each goes through base_of together with base_, so that a base set in the
// constructor can stand for them.
constexpr const char* gateway_host = "https://u.y.qq.com";
constexpr const char* lyric_host = "https://c.y.qq.com";
constexpr const char* picture_host = "https://y.gtimg.cn";
constexpr const char* gateway_path = "/cgi-bin/musicu.fcg";
// The client fields every gateway body starts with, placed before "req_1" by gateway_body.
constexpr const char* client = R"("comm":{"ct":"19","cv":"1859","uin":"0"})";
// One header text with CRLF between its lines, sent with every request made here.
constexpr const char* web_headers = "Referer: https://y.qq.com/\r\nUser-Agent: Mozilla/5.0 "
                                    "(Windows NT 10.0; Win64; x64) AppleWebKit/537.36";

// The single request of a gateway call, under the name the answer comes back with.
std::string gateway_body(const std::string& module, const std::string& method,
                         const std::string& param)
{
    // Example: module "m", method "f" and param {"x":1} give
    // {"comm":{...},"req_1":{"module":"m","method":"f","param":{"x":1}}}. The param is inserted as
    // it is, so it must already be JSON.
    return std::string("{") + client + R"(,"req_1":{"module":")" + module + R"(","method":")" +
           method + R"(","param":)" + param + "}}";
}

// A decimal number of ten digits, from 1000000000 up, sent as the guid of an address request.
std::string random_guid()
{
    std::random_device source;
    return std::to_string(1000000000ULL + source() % 9000000000ULL);
}

// The text with the HTML character references the lyric page writes decoded.
std::string decode_entities(const std::string& text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only an '&' with a ';' somewhere after it can open a reference; any other character is
        // copied as it is.
        const std::size_t end = text[i] == '&' ? text.find(';', i) : std::string::npos;
        // A ';' more than ten characters away, as in "a & b; c", leaves the '&' as a plain
        // character.
        if (end == std::string::npos || end - i > 10) {
            decoded += text[i];
            continue;
        }
        const std::string name = text.substr(i + 1, end - i - 1);
        // The text after '#' must equal its own leading digits, so only decimal references decode;
        // "&#x41;" stays literal.
        if (name.size() > 1 && name[0] == '#' && leading_digits(name.substr(1)) == name.substr(1)) {
            // Example: "&#233;" gives 233, which is below 0x800, so two bytes follow: 0xC0|3 =
            // 0xC3 and 0x80|41 = 0xA9.
            const unsigned long code = std::stoul(name.substr(1));
            // UTF-8 of the code point.
            if (code < 0x80) {
                decoded += static_cast<char>(code);
            } else if (code < 0x800) {
                decoded += static_cast<char>(0xC0 | (code >> 6));
                decoded += static_cast<char>(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                decoded += static_cast<char>(0xE0 | (code >> 12));
                decoded += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                decoded += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                // Code points from 0x10000 up are not decoded: the '&' is copied, and the rest of
                // the reference follows as text on the next turns.
                decoded += text[i];
                continue;
            }
        } else if (name == "amp") {
            decoded += '&';
        } else if (name == "quot") {
            decoded += '"';
        } else if (name == "apos") {
            decoded += '\'';
        } else if (name == "lt") {
            decoded += '<';
        } else if (name == "gt") {
            decoded += '>';
        } else {
            decoded += text[i];
            continue;
        }
        // Jumps to the ';', and the loop's ++i then steps past it.
        i = end;
    }
    return decoded;
}

} // namespace

// Posts `body` to the gateway and reads songs from the JSON path `songs`, which may hold an array
// or a single object.
PlatformSongs QqPlatform::ask_songs(const std::string& body, const std::string& songs,
                                    const WebAction& action) const
{
    WebRequest request{base_of(base_, gateway_host) + gateway_path, HttpMethod::Post, body};
    request.headers = web_headers;
    JsonDoc doc;
    PlatformSongs found;
    // A fetch failure is returned as it is, with no songs.
    found.failure = fetch_json(request, action, doc);
    if (found.failure != PlatformFailure::None)
        return found;
    // Both the top-level code and req_1's code must be 0 and the path must exist; anything else
    // counts as a changed answer shape.
    if (doc.get_int("code") != 0 || doc.get_int("req_1.code") != 0 ||
        doc.kind(songs) == JsonKind::null) {
        found.failure = PlatformFailure::ChangedShape;
        return found;
    }
    // A list of songs, or one song.
    const bool list = doc.kind(songs) == JsonKind::array;
    const int count = list ? doc.count(songs) : 1;
    for (int i = 0; i < count; ++i) {
        // Example: for songs "a.b", item 2 reads from "a.b[2]."; a single object reads from
        // "a.b.".
        const std::string item = list ? songs + "[" + std::to_string(i) + "]." : songs + ".";
        PlatformSong song;
        song.id = doc.get_text(item + "mid");
        song.file_id = doc.get_text(item + "file.media_mid");
        song.title = doc.get_text(item + "title");
        song.author = joined_names(doc, item + "singer", "name");
        song.paid = doc.get_int(item + "pay.pay_play") == 1;
        const std::string album = doc.get_text(item + "album.mid");
        // The album mid goes into the picture path only when it is letters and digits; otherwise
        // the picture stays empty.
        if (is_letters_and_digits(album))
            song.picture =
                base_of(base_, picture_host) + "/music/photo_new/T002R300x300M000" + album + ".jpg";
        // A bad item in a list means the answer's shape changed, while a bad single detail answer
        // means there is no such song.
        if (!is_letters_and_digits(song.id) || song.title.empty()) {
            found.failure = list ? PlatformFailure::ChangedShape : PlatformFailure::NotFound;
            // Songs gathered before the bad item are dropped, so a failure never carries a partial
            // list.
            found.songs.clear();
            return found;
        }
        found.songs.push_back(std::move(song));
    }
    return found;
}

PlatformSongs QqPlatform::search(const std::string& keyword, int page,
                                 const WebAction& action) const
{
    // `page` becomes page_num, with ten songs per page; the keyword goes in through json_quoted.
    const std::string param = R"({"grp":1,"num_per_page":10,"page_num":)" + std::to_string(page) +
                              R"(,"query":)" + json_quoted(keyword) + R"(,"search_type":0})";
    return ask_songs(
        gateway_body("music.search.SearchCgiService", "DoSearchForQQMusicDesktop", param),
        "req_1.data.body.song.list", action);
}

PlatformSongs QqPlatform::song(const std::string& id, const WebAction& action) const
{
    // The id goes into the JSON unquoted, so only letters and digits are let in; anything else is
    // NotFound without a request.
    if (!is_letters_and_digits(id))
        return {PlatformFailure::NotFound, {}};
    return ask_songs(gateway_body("music.pf_song_detail_svr", "get_song_detail_yqq",
                                  R"({"song_mid":")" + id + R"("})"),
                     "req_1.data.track_info", action);
}

std::string QqPlatform::id_in_address(const std::string& address) const
{
    constexpr std::string_view marker = "y.qq.com/n/ryqq/songDetail/";
    const std::size_t at = address.find(marker);
    if (at == std::string::npos)
        return {};
    const std::string rest = address.substr(at + marker.size());
    // The mid runs up to the first '/', '?' or '#'; an empty mid or one with other characters
    // gives an empty string.
    const std::string mid = rest.substr(0, rest.find_first_of("/?#"));
    return is_letters_and_digits(mid) ? mid : std::string();
}

// One request covers every song in `songs`; the caller keeps each batch within address_batch.
void QqPlatform::resolve_addresses(std::span<PlatformSong> songs, const WebAction& action) const
{
    std::string files;
    std::string mids;
    std::string types;
    // Three parallel JSON arrays, where entry i of each describes song i.
    for (const PlatformSong& song : songs) {
        const std::string separator = mids.empty() ? "" : ",";
        files += separator + "\"M500" + song.file_id + song.file_id + ".mp3\"";
        mids += separator + "\"" + song.id + "\"";
        types += separator + "0";
    }
    const std::string param = R"({"filename":[)" + files + R"(],"guid":")" + random_guid() +
                              R"(","songmid":[)" + mids + R"(],"songtype":[)" + types +
                              R"(],"uin":"0","loginflag":1,"platform":"20"})";
    WebRequest request{base_of(base_, gateway_host) + gateway_path, HttpMethod::Post,
                       gateway_body("vkey.GetVkeyServer", "CgiGetVkey", param)};
    request.headers = web_headers;
    JsonDoc doc;
    PlatformFailure failure = fetch_json(request, action, doc);
    // The first server in "sip" is put in front of each "purl" path.
    const std::string server = doc.get_text("req_1.data.sip[0]");
    // The answer's shape is checked only when the fetch itself succeeded.
    if (failure == PlatformFailure::None &&
        (doc.get_int("req_1.code") != 0 || doc.kind("req_1.data.midurlinfo") != JsonKind::array))
        failure = PlatformFailure::ChangedShape;
    // Every song is marked first, so a song the answer never mentions stays NotFound, and a failed
    // request marks them all with its failure.
    for (PlatformSong& song : songs)
        song.failure = failure == PlatformFailure::None ? PlatformFailure::NotFound : failure;
    if (failure != PlatformFailure::None)
        return;
    const int count = doc.count("req_1.data.midurlinfo");
    for (int i = 0; i < count; ++i) {
        const std::string item = "req_1.data.midurlinfo[" + std::to_string(i) + "].";
        const std::string mid = doc.get_text(item + "songmid");
        const std::string path = doc.get_text(item + "purl");
        for (PlatformSong& song : songs) {
            // Every song with this mid gets the entry, so repeated songs share one address.
            if (song.id != mid)
                continue;
            song.address = path.empty() ? std::string() : server + path;
            // An empty address: paid, or not licensed where the request comes from.
            song.failure = !path.empty() ? PlatformFailure::None
                           : song.paid   ? PlatformFailure::Paid
                                         : PlatformFailure::Blocked;
        }
    }
}

std::string QqPlatform::lyric(const PlatformSong& song, const WebAction& action) const
{
    WebRequest request{base_of(base_, lyric_host) +
                       "/lyric/fcgi-bin/fcg_query_lyric_new.fcg?songmid=" + song.id +
                       "&g_tk=5381&format=json&nobase64=1"};
    request.headers = web_headers;
    JsonDoc doc;
    // A failed fetch yields empty lyric text, the same as a song with no lyric.
    if (fetch_json(request, action, doc) != PlatformFailure::None)
        return {};
    return lrc_lines(decode_entities(doc.get_text("lyric")));
}
