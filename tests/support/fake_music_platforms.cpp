/*
 * Runs an HTTP server built on httplib that answers the requests of five music platforms from
 * recorded fixture files and built strings, and records every request. Each route goes through on,
 * which logs the request, tracks how many requests overlap, waits the delay the test set, and lets
 * an answer given by set_answer take the place of the route's own. Requests, overrides, delay, the
 * audio address and the built address answer sit behind mutex_, because the server answers on its
 * own threads while the test reads and changes them. Picture and lyric addresses in answers point
 * under base_url()/hosts/, which the constructor's routes answer.
 */
#include "support/fake_music_platforms.h"

#include "support/test_picture.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <thread>

namespace {

std::string replaced_all(std::string text, const std::string& from, const std::string& to)
{
    // Search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again: replacing "a" with "aa" in "aa" gives "aaaa".
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The ids of the songs of the recorded NetEase search, in order.
std::vector<std::string> netease_ids(const std::string& search)
{
    std::vector<std::string> ids;
    // A song's own id is the only one at its indentation in the pretty-printed answer.
    static const std::regex id_pattern(R"re(\n {16}"id": (\d+),)re");
    // The pattern depends on the fixture's exact layout; a reformatted fixture yields no ids, and
    // set_audio then builds an empty data list.
    for (std::sregex_iterator at(search.begin(), search.end(), id_pattern), end; at != end; ++at)
        ids.push_back((*at)[1]);
    return ids;
}

} // namespace

// The ids are read once, before any route exists; set_audio builds one address entry per id.
FakeMusicPlatforms::FakeMusicPlatforms()
    : netease_ids_(netease_ids(fixture("netease_search_response.json")))
{
    // httplib tries routes in the order they were added, so this one must come before the general
    // /hosts/ route for .lrc paths to get lyrics rather than a picture.
    on("GET", "/hosts/.*\\.lrc", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("[ti:咪咕歌]\n[00:02.00]咪咕的歌词\n", "text/plain");
    });
    on("GET", "/(hosts|music/photo_new)/.*",
       [](const httplib::Request&, httplib::Response& response) {
           response.set_content(test_picture(90), "image/png");
       });
    add_netease();
    add_qq();
    add_kugou();
    add_kuwo();
    add_migu();
    // Started only after every route is added.
    server_.start();
}

void FakeMusicPlatforms::on(const char* method, const std::string& pattern, Handler handler)
{
    const auto answer = [this, handler = std::move(handler)](const httplib::Request& request,
                                                             httplib::Response& response) {
        std::chrono::milliseconds delay;
        std::optional<Override> chosen;
        {
            const std::lock_guard lock(mutex_);
            requests_.push_back({request.method, request.path, request.headers, request.body});
            // in_flight_ rises here and falls only once the answer is built, so a request counts
            // for its whole delay; three requests overlapping during one delay leave
            // most_in_flight_ at 3.
            most_in_flight_ = std::max(most_in_flight_, ++in_flight_);
            delay = delay_;
            // Every override is checked and the last match in overrides_ order wins. A path
            // matches as a prefix of the request path, and an empty body_part matches any body.
            for (const auto& [path, answer] : overrides_)
                if (request.path.rfind(path, 0) == 0 &&
                    request.body.find(answer.body_part) != std::string::npos)
                    chosen = answer;
        }
        // The sleep is outside the lock, so delayed requests overlap and test calls are not held
        // up.
        std::this_thread::sleep_for(delay);
        if (chosen) {
            response.status = chosen->status;
            response.set_content(chosen->body, "application/json");
        } else {
            handler(request, response);
        }
        // Sent as they are: a text type would have the server compress every answer with
        // Brotli at its slowest setting, which costs more than all the rest of a request.
        response.headers.erase("Content-Type");
        response.set_header("Content-Type", "application/octet-stream");
        const std::lock_guard lock(mutex_);
        --in_flight_;
    };
    // Any method other than "GET" is registered as POST.
    if (std::string(method) == "GET")
        server_.server().Get(pattern, answer);
    else
        server_.server().Post(pattern, answer);
}

void FakeMusicPlatforms::answer_json(const std::string& path, const std::string& body)
{
    on("GET", path, [body](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "application/json");
    });
}

void FakeMusicPlatforms::add_netease()
{
    on("POST", "/eapi/cloudsearch/pc",
       [this](const httplib::Request&, httplib::Response& response) {
           response.set_content(localised(fixture("netease_search_response.json")),
                                "application/json");
       });
    on("POST", "/eapi/v3/song/detail",
       [this](const httplib::Request&, httplib::Response& response) {
           // Whatever ids are asked for, the detail answer is one fixed song with
           // netease_first_id.
           response.set_content(
               R"({"code":200,"songs":[{"id":)" + std::string(netease_first_id) +
                   R"(,"name":"富士山下","ar":[{"name":"陈奕迅"}],"al":{"picUrl":")" + base_url() +
                   R"(/hosts/netease.jpg"},"fee":8}]})",
               "application/json");
       });
    // The recorded address answer, given for every song of the recorded search.
    on("POST", "/eapi/song/enhance/player/url",
       [this](const httplib::Request&, httplib::Response& response) {
           // set_audio may replace this answer from the test thread while server threads read it.
           const std::lock_guard lock(mutex_);
           response.set_content(netease_addresses_, "application/json");
       });
    on("POST", "/api/song/lyric", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(fixture("netease_lyrics_response.json"), "application/json");
    });
}

void FakeMusicPlatforms::add_qq()
{
    on("POST", "/cgi-bin/musicu.fcg",
       [this](const httplib::Request& request, httplib::Response& response) {
           // One endpoint serves search, detail and addresses; text in the body picks the answer,
           // and a body matching neither search nor detail is taken as an address request.
           if (request.body.find("DoSearchForQQMusicDesktop") != std::string::npos) {
               response.set_content(localised(fixture("qq_search_response.json")),
                                    "application/json");
           } else if (request.body.find("get_song_detail_yqq") != std::string::npos) {
               response.set_content(
                   R"({"code":0,"req_1":{"code":0,"data":{"track_info":{"mid":")" +
                       std::string(qq_first_mid) +
                       R"(","title":"内向都是作曲家","singer":[{"name":"Yunomi"},{"name":"nicamoq"}],)"
                       R"("album":{"mid":"003HEBmm0bDmpx"},"file":{"media_mid":"001PkCXL0Gs6DN"}}}}})",
                   "application/json");
           } else {
               // Every song asked for gets the audio: its server, then its path.
               const std::string address = audio();
               // The split point is the first slash after the scheme's "://", so sip keeps the
               // scheme, host and that slash, and purl the rest; joined again they give the full
               // address.
               const std::size_t path = address.find('/', address.find("://") + 3);
               static const std::regex mid(R"re("songmid":\[([^\]]*)\])re");
               std::smatch mids;
               // When the body has no songmid list, mids[1] is empty and the answer carries an
               // empty midurlinfo array.
               std::regex_search(request.body, mids, mid);
               std::string infos;
               const std::string list = mids[1];
               static const std::regex quoted(R"re("([^"]+)")re");
               // Each quoted mid gets an entry in the order asked, all sharing one purl, joined by
               // commas.
               for (std::sregex_iterator at(list.begin(), list.end(), quoted), end; at != end; ++at)
                   infos += (infos.empty() ? "" : ",") + std::string(R"({"songmid":")") +
                            (*at)[1].str() + R"(","purl":")" + address.substr(path + 1) + "\"}";
               response.set_content(R"({"code":0,"req_1":{"code":0,"data":{"sip":[")" +
                                        address.substr(0, path + 1) + R"("],"midurlinfo":[)" +
                                        infos + "]}}}",
                                    "application/json");
           }
       });
    // The lyric text is written with HTML character references rather than plain characters.
    answer_json("/lyric/fcgi-bin/fcg_query_lyric_new.fcg",
                R"({"retcode":0,"lyric":"[ti:&#20869;&#21521;]\n[00:01.00]&#20320;&#22909;&#32;)"
                R"(world &amp; you\n[00:03.50]second line"})");
}

void FakeMusicPlatforms::add_kugou()
{
    constexpr const char* hash = "A1B2C3D4E5F60718293A4B5C6D7E8F90";
    answer_json("/song_search_v2",
                std::string(R"({"status":1,"error_code":0,"data":{"lists":[{"FileHash":")") + hash +
                    R"(","SongName":"酷狗的歌","SingerName":"酷狗歌手","AlbumID":"1"}]}})");
    on("GET", "/app/i/getSongInfo.php",
       [this](const httplib::Request&, httplib::Response& response) {
           // "{size}" stays in the picture address as literal text.
           response.set_content(
               R"({"errcode":0,"songName":"酷狗的歌","singerName":"酷狗歌手","url":")" + audio() +
                   R"(","imgUrl":")" + base_url() + R"(/hosts/kugou/{size}.jpg"})",
               "application/json");
       });
    on("GET", "/i/v2/", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"status":1,"url":[")" + audio() + R"("]})", "application/json");
    });
    answer_json("/search", R"({"status":200,"candidates":[{"id":"77","accesskey":"KEY7"}]})");
    // "[00:01.00]酷狗的歌词\n" in Base64.
    answer_json("/download", R"({"status":200,"content":"WzAwOjAxLjAwXemFt+eLl+eahOatjOivjQo="})");
}

void FakeMusicPlatforms::add_kuwo()
{
    // The search answers in single quotes, as the platform may.
    answer_json("/r.s", "{'abslist':[{'MUSICRID':'MUSIC_321','SONGNAME':'酷我的歌',"
                        "'ARTIST':'酷我歌手'}],'TOTAL':'1'}");
    on("GET", "/mobi.s", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"code":200,"data":{"url":")" + audio() + R"("}})",
                             "application/json");
    });
    on("GET", "/anti.s", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(audio(), "text/plain");
    });
    on("GET", "/newh5/singles/songinfoandlrc",
       [this](const httplib::Request&, httplib::Response& response) {
           response.set_content(R"({"status":200,"data":{"songinfo":{"songName":"酷我的歌",)"
                                R"("artist":"酷我歌手","pic":")" +
                                    base_url() +
                                    R"(/hosts/kuwo.jpg"},"lrclist":[{"lineLyric":"酷我的歌词",)"
                                    R"("time":"1.5"},{"lineLyric":"第二行","time":"63.25"}]}})",
                                "application/json");
       });
    on("GET", "/pic.web", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(base_url() + "/hosts/kuwo_pic.jpg", "text/plain");
    });
}

void FakeMusicPlatforms::add_migu()
{
    // The search and resource answers share these ids, so a song found by search matches the one
    // its details describe.
    const auto song = [this] {
        return R"("copyrightId":"60084600528","contentId":"600908000002677565",)"
               R"("songName":"咪咕的歌",)";
    };
    on("GET", "/pc/resource/song/item/search/v1.0",
       [this, song](const httplib::Request&, httplib::Response& response) {
           // The picture path here is relative, while the lyric address is absolute.
           response.set_content(
               std::string("[{") + song() +
                   R"("singerList":[{"name":"咪咕歌手"}],"img1":"/hosts/migu.jpg",)"
                   R"("ext":{"lrcUrl":")" +
                   base_url() + R"(/hosts/migu.lrc"}}])",
               "application/json");
       });
    on("GET", "/MIGUM2.0/v1.0/content/resourceinfo.do",
       [this, song](const httplib::Request&, httplib::Response& response) {
           response.set_content(
               std::string(R"({"code":"000000","resource":[{)") + song() +
                   R"("singer":"咪咕歌手","albumImgs":[{"img":"/hosts/migu.jpg"}],)"
                   R"("lrcUrl":")" +
                   base_url() + R"(/hosts/migu.lrc"}]})",
               "application/json");
       });
    on("GET", "/MIGUM3.0/strategy/pc/listen/v1.0",
       [this](const httplib::Request&, httplib::Response& response) {
           response.set_content(R"({"code":"000000","data":{"url":")" + audio() + R"("}})",
                                "application/json");
       });
}

std::string FakeMusicPlatforms::localised(const std::string& body) const
{
    return replaced_all(body, "http://", base_url() + "/hosts/");
}

std::string FakeMusicPlatforms::audio() const
{
    const std::lock_guard lock(mutex_);
    return audio_;
}

void FakeMusicPlatforms::set_audio(const std::string& url)
{
    // The recorded address answer, given for every song of the recorded search.
    static const std::regex recorded(R"re(\{"data":\[(.*)\],"code": 200\})re");
    static const std::regex address(R"re("url":"[^"]*")re");
    const std::string answer = fixture("netease_song_url.json");
    std::smatch entry;
    std::regex_search(answer, entry, recorded);
    // Every url field of that entry is set to the given address.
    const std::string item = std::regex_replace(entry[1].str(), address, "\"url\":\"" + url + "\"");
    std::string data;
    for (const std::string& id : netease_ids_)
        data += (data.empty() ? "" : ",") + replaced_all(item, "33894312", id);
    // Both values change under one lock hold, so the audio address and the built address answer
    // never disagree.
    const std::lock_guard lock(mutex_);
    audio_ = url;
    netease_addresses_ = R"({"data":[)" + data + R"(],"code":200})";
}

void FakeMusicPlatforms::set_answer(const std::string& path, int status, const std::string& body,
                                    const std::string& body_part)
{
    const std::lock_guard lock(mutex_);
    // The override holds for every later matching request; nothing here removes it.
    overrides_.insert({path, {body_part, status, body}});
}

void FakeMusicPlatforms::set_delay(std::chrono::milliseconds delay)
{
    const std::lock_guard lock(mutex_);
    delay_ = delay;
}

std::vector<RecordedRequest> FakeMusicPlatforms::requests() const
{
    const std::lock_guard lock(mutex_);
    return requests_;
}

int FakeMusicPlatforms::most_in_flight() const
{
    const std::lock_guard lock(mutex_);
    return most_in_flight_;
}

std::string FakeMusicPlatforms::fixture(const std::string& name)
{
    std::ifstream in(std::string(TARNEL_FIXTURES_DIR) + "/music/" + name, std::ios::binary);
    // A missing fixture gives an empty string rather than an error, because a failed stream yields
    // no characters.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
