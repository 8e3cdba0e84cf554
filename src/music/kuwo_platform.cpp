/*
 * Implements the platform's search, song lookup, address, picture and lyric calls. Song ids are
 * digits: taken after "MUSIC_" in search rows and after "play_detail/" in addresses. search
 * fetches and parses its own body because the answer may use single quotes. The phone-site song
 * page serves both song and lyric. resolve_addresses asks the mobile address server, falls back to
 * the older one when that gives no url, and fetches a picture when the song has none; base_ can
 * replace every host through base_of.
 */
#include "music/kuwo_platform.h"

#include "data/json_doc.h"
#include "music/music_search.h"
#include "music/platform_answer.h"
#include "net/web_action.h"

#include <random>

namespace {

constexpr const char* search_host = "https://search.kuwo.cn";
constexpr const char* address_host = "https://mobi.kuwo.cn";
constexpr const char* old_address_host = "http://antiserver.kuwo.cn";
constexpr const char* song_host = "https://m.kuwo.cn";
constexpr const char* picture_host = "https://artistpicserver.kuwo.cn";
// Search rows name songs "MUSIC_<digits>". Ids keep only the digits, and the older address server
// gets the prefix back.
constexpr std::string_view rid_prefix = "MUSIC_";

bool is_number(const std::string& text)
{
    // At least one character, all of them digits, since leading_digits must return the whole text.
    return !text.empty() && leading_digits(text) == text;
}

// The song's page of the phone site: its details and its timed lyric lines.
PlatformFailure song_page(const std::string& base, const std::string& id, const WebAction& action,
                          JsonDoc& doc)
{
    WebRequest request{base_of(base, song_host) + "/newh5/singles/songinfoandlrc?musicId=" + id};
    return fetch_json(request, action, doc);
}

std::string user_number()
{
    // A new random number below 1000000000 for each address request, sent as its user value.
    std::random_device source;
    return std::to_string(source() % 1000000000U);
}

// A body that is an address: the picture or audio address some endpoints answer in plain text.
std::string address_in(const std::string& body)
{
    const std::size_t end = body.find_last_not_of(" \r\n\t");
    const std::string address = end == std::string::npos ? std::string() : body.substr(0, end + 1);
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0 ? address
                                                                                 : std::string();
}

} // namespace

PlatformSongs KuwoPlatform::search(const std::string& keyword, int page,
                                   const WebAction& action) const
{
    // The platform counts pages from 0, so page 1 is sent as pn=0.
    WebRequest request{base_of(base_, search_host) + "/r.s?client=kt&all=" +
                       percent_encode_all(keyword) + "&pn=" + std::to_string(page - 1) +
                       "&rn=10&uid=0&ver=kwplayer_ar_9.2.2.1&vipver=1&ft=music&cluster=0"
                       "&strategy=2012&encoding=utf8&rformat=json&vermerge=1&mobi=1"};
    const WebResponse response = action.fetch(request);
    // Fetched directly because single quotes must be turned into JSON before parsing; a status of
    // 0 is treated as no connection.
    if (response.unreached || response.status == 0)
        return {PlatformFailure::Unreached, {}};
    JsonDoc doc;
    // A non-OK status, a body that does not parse or a missing abslist all count as a changed
    // answer.
    if (!response.ok() || !doc.parse(single_quotes_as_json(response.body)) ||
        doc.kind("abslist") != JsonKind::array)
        return {PlatformFailure::ChangedShape, {}};
    PlatformSongs found;
    const int count = doc.count("abslist");
    for (int i = 0; i < count; ++i) {
        const std::string item = "abslist[" + std::to_string(i) + "].";
        const std::string rid = doc.get_text(item + "MUSICRID");
        PlatformSong song;
        // A rid without the prefix gives an empty id, which fails the check below and with it the
        // whole page.
        song.id = rid.rfind(rid_prefix, 0) == 0 ? rid.substr(rid_prefix.size()) : std::string();
        song.title = doc.get_text(item + "SONGNAME");
        song.author = doc.get_text(item + "ARTIST");
        if (!is_number(song.id) || song.title.empty())
            return {PlatformFailure::ChangedShape, {}};
        found.songs.push_back(std::move(song));
    }
    return found;
}

PlatformSongs KuwoPlatform::song(const std::string& id, const WebAction& action) const
{
    // Not a number: answered as not found without any request.
    if (!is_number(id))
        return {PlatformFailure::NotFound, {}};
    JsonDoc doc;
    const PlatformFailure failure = song_page(base_, id, action, doc);
    if (failure != PlatformFailure::None)
        return {failure, {}};
    PlatformSong song;
    song.id = id;
    song.title = doc.get_text("data.songinfo.songName");
    song.author = doc.get_text("data.songinfo.artist");
    song.picture = doc.get_text("data.songinfo.pic");
    if (song.title.empty())
        return {PlatformFailure::NotFound, {}};
    return {PlatformFailure::None, {std::move(song)}};
}

std::string KuwoPlatform::id_in_address(const std::string& address) const
{
    constexpr std::string_view marker = "kuwo.cn/play_detail/";
    const std::size_t at = address.find(marker);
    // The digits right after the marker: ".../play_detail/123456?x=1" gives "123456". No digits
    // gives empty, meaning the address is not this platform's.
    return at == std::string::npos ? std::string()
                                   : leading_digits(address.substr(at + marker.size()));
}

void KuwoPlatform::resolve_addresses(std::span<PlatformSong> songs, const WebAction& action) const
{
    for (PlatformSong& song : songs) {
        WebRequest request{base_of(base_, address_host) +
                           "/mobi.s?f=web&source=kwplayercar_ar_6.0.0.9_B_jiakong_vh.apk&from=PC"
                           "&type=convert_url_with_sign&br=320kmp3&rid=" +
                           song.id + "&user=" + user_number()};
        JsonDoc doc;
        song.failure = fetch_json(request, action, doc);
        // Only connection and rate-limit failures stop this song; any other failure goes on to the
        // lookup below.
        if (song.failure == PlatformFailure::Unreached ||
            song.failure == PlatformFailure::RateLimited)
            continue;
        song.address = doc.get_text("data.url");
        if (song.address.empty()) {
            WebRequest old{base_of(base_, old_address_host) +
                           "/anti.s?type=convert_url&format=mp3&response=url&rid=MUSIC_" + song.id};
            song.address = address_in(fetch_text(old, action));
        }
        // After both servers the failure is set anew: an address clears any earlier failure, and
        // no address means Paid.
        song.failure = song.address.empty() ? PlatformFailure::Paid : PlatformFailure::None;
        // The picture is asked for even when no address was found.
        if (song.picture.empty()) {
            WebRequest picture{
                base_of(base_, picture_host) +
                "/pic.web?corp=kuwo&type=rid_pic&pictype=500&size=500&rid=" + song.id};
            song.picture = address_in(fetch_text(picture, action));
        }
    }
}

std::string KuwoPlatform::lyric(const PlatformSong& song, const WebAction& action) const
{
    JsonDoc doc;
    if (song_page(base_, song.id, action, doc) != PlatformFailure::None)
        return {};
    std::string lrc;
    // Each lrclist entry has its time in seconds as text. Entries without one are skipped, and the
    // others become an lrc_stamp of that time followed by the line text.
    const int count = doc.count("data.lrclist");
    for (int i = 0; i < count; ++i) {
        const std::string item = "data.lrclist[" + std::to_string(i) + "].";
        const std::string time = doc.get_text(item + "time");
        if (time.empty())
            continue;
        lrc +=
            lrc_stamp(std::strtod(time.c_str(), nullptr)) + doc.get_text(item + "lineLyric") + "\n";
    }
    // Empty when the page could not be fetched or has no lines.
    return lrc;
}
