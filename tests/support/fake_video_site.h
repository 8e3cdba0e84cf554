#pragma once

#include "services/endpoints.h"
#include "support/faulty_answer.h"
#include "support/test_certificates.h"
#include "support/test_http_server.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

// One request as the fake site received it.
struct SiteRequest
{
    std::string method;
    // The decoded path, without the query.
    std::string path;
    // Path and query exactly as sent.
    std::string target;
    httplib::Params params;
    httplib::Headers headers;
    std::string body;
};

// A piece of a file of serve_file as the site sent it: when the write of it returned, and where
// in the file it lies.
struct ServedBytes
{
    std::chrono::steady_clock::time_point at;
    std::size_t offset = 0;
    std::size_t length = 0;
};

// Which stream addresses of the stream answers lead to a host that fails: each stream's first
// address (base_url) only, its backups still working, or every one of them.
enum class DeadStreams { None, FirstSilent, FirstRefused, AllRefused };

// What one poll of the passport's QR sign-in reports about the QR code: data.code 86038,
// 86101, 86090 or 0.
enum class QrScanState { Expired, NotScanned, Scanned, Confirmed };

// The cookie text the passport sets on a confirmed QR sign-in; the API answers requests that
// carry its "SESSDATA" as signed in.
inline constexpr const char* fake_site_cookies =
    "SESSDATA=6d1f0c2a-1900000000-b7e1f; bili_jct=41b8c4a5e07f2e7c; DedeUserID=293793435; "
    "DedeUserID__ckMd5=c1a5d9e3b7f20846";

// The anonymous browser ids the site hands out, as the cookie text a client sends them in.
inline constexpr const char* fake_browser_cookies =
    "buvid3=8C4D2E1A-5B6F-4A3E-9D7C-1F2E3D4C5B6A91846infoc; "
    "buvid4=F1E2D3C4-B5A6-9788-6574-83920A1B2C3D91846-023080610-Kt5jq2eXPR8=";

// The web ticket the site hands out ("bili_ticket").
inline constexpr const char* fake_web_ticket =
    "eyJhbGciOiJIUzI1NiIsImtpZCI6InMwMyJ9.eyJleHAiOjE3MzU5MjAwMDB9.ZmFrZS10aWNrZXQ";

// The lines of the fake subtitle file of a language: the first from 0 to 0.96 s, the second
// from 1.0 to 1.9 s.
inline constexpr const char* fake_subtitle_lines[][3] = {
    {"zh-CN", "大家好", "欢迎收看"}, {"en-US", "Hello", "Welcome"}, {"ai-zh", "大家好呀", "欢迎"}};

// A stand-in for the video site on 127.0.0.1, run on its own threads: the API host, the main web
// host, the comment host, the passport host, the stream hosts and the picture hosts all answer at
// one address, from the real answers in tests/fixtures and in the shapes the site answers today:
//   /x/web-interface/view?bvid=|aid=   the two fixture videos (single part and ten parts), else
//                                      code -404
//   /x/player/wbi/playurl?bvid=&cid=   the DASH answer for a part of a known video, else -404;
//                                      its stream addresses point back here; -403 unless signed
//                                      (w_rid) with the current keys, -352 unless it carries
//                                      the web player's values (see refusal_of_player_values)
//   /x/web-interface/wbi/search/all/v2 the search answer for any keyword, else -400; -412
//                                      without a "buvid3" cookie, -403 unless signed
//   /x/web-interface/nav               signed in when the cookies carry SESSDATA, else -101;
//                                      both carry the signing keys in data.wbi_img
//   /x/frontend/finger/spi             the anonymous browser ids (data.b_3, data.b_4)
//   POST /bapis/bilibili.api.ticket.v1.Ticket/GenWebTicket
//                                      the web ticket (fake_web_ticket) when hexsign is the
//                                      web player's HMAC of "ts" + context[ts], else code 400
//   /x/player/wbi/v2?bvid=&cid=        the player answer of a known part (-403 unless signed):
//                                      subtitles zh-CN, en-US and ai-zh (signed in only, else
//                                      need_login_subtitle), and two view points
//   /bfs/subtitle/<lan>.json           the subtitle files of the player answer (see
//                                      fake_subtitle_lines); "//host/..." addresses over HTTPS
//   /x/member/web/<kind>/log           coin, moral, exp, login (signed in only, else -101)
//   /video/<BV number or avN>          a video page holding the site's __INITIAL_STATE__
//   /<cid>.xml                         the bullet-comment file of a known part, deflated (raw,
//                                      "Content-Encoding: deflate") when the client accepts it
//   /x/passport-login/web/qrcode/generate, /x/passport-login/web/qrcode/poll?qrcode_key=
//                                      the QR sign-in (see set_qr_scan_states); the confirmed
//                                      poll sets the account's cookies
//   /upgcxcode/...                     the streams: a 2-second video-only MP4 and an audio-only
//                                      M4A made with ffmpeg on first use, with Range support,
//                                      refused (403) unless the Referer is an address of the site
//                                      and the user agent a current desktop browser's
//                                      (after offer_every_codec(), media of each stream's codec)
//   /bfs/...                           cover and avatar pictures (one small JPEG)
//   /files/<name>                      the files of serve_file, with Range support
//   /dead/upgcxcode/...                stream addresses that fail (see break_stream_addresses)
// Picture addresses in the answers point back here as well ("//host/..." ones too, which the
// client completes with "https:", so they load only from a site started with certificates).
class FakeVideoSite
{
public:
    // Serves plain HTTP.
    FakeVideoSite();
    // Serves HTTPS with the given server certificate; endpoints_for trusts its CA.
    explicit FakeVideoSite(const TestCertificates& certificates);
    ~FakeVideoSite();
    FakeVideoSite(const FakeVideoSite&) = delete;
    FakeVideoSite& operator=(const FakeVideoSite&) = delete;

    // "http://127.0.0.1:<port>" (or https), without a trailing "/".
    std::string base_url() const;
    // `base` with the four video-site hosts (and, over HTTPS, the CA file) pointing here.
    Endpoints endpoints_for(Endpoints base) const;
    // The "Configuration/Endpoints.ini" text that points the program here.
    std::string endpoints_ini() const;

    // Answers every request for `path` (any query, any method) with `body` instead of the usual
    // answer, so tests can serve broken or altered answers.
    void answer_with(const std::string& path, std::string body,
                     std::string content_type = "application/json; charset=utf-8");

    // Answers every request for `path` faultily (see FaultyAnswer); `start` is what a cut-short
    // answer sends.
    void answer_faultily(const std::string& path, FaultyAnswer fault, std::string start = {});

    // Answers the next `times` requests for `path` (any query, any method) with `body` and the
    // HTTP `status`, then as usual again: a refusal by the site's risk control that passes.
    void refuse(const std::string& path, int times, std::string body, int status = 200);

    // Holds every later request for `path` without an answer, as a site that accepts and never
    // answers, until the site stops.
    void stall(const std::string& path);

    // The states the QR polls go through, one per poll of the current key; the last one repeats.
    // Fetching a new key starts again from the first. Default: NotScanned, Scanned, Confirmed.
    void set_qr_scan_states(std::vector<QrScanState> states);

    // From now on the stream answers lead their first (or every) stream address to
    // "/dead/upgcxcode/...", which accepts and stays silent (for half a minute) or answers 403; the
    // other addresses serve the streams as usual.
    void break_stream_addresses(DeadStreams dead);

    // Serves `bytes` at "/files/<name>" (answering Range requests), in pieces of 16 KiB whose
    // sending is logged; returns the address.
    std::string serve_file(const std::string& name, std::string bytes);
    // The pieces of the file served as `name` sent so far, in the order they were sent.
    std::vector<ServedBytes> bytes_served(const std::string& name) const;

    // Holds every answer of the picture hosts (/bfs/...) until release_pictures(), as a slow
    // picture host would; the requests are recorded as they arrive.
    void hold_pictures();
    void release_pictures();
    // The picture requests held now, and the most held at once so far.
    int pictures_held() const;
    int most_pictures_held() const;

    // Holds every later stream answer (/x/player/wbi/playurl) until pass_stream_answers() lets
    // it through, in order of arrival, as a slow site would; held answers go when the site stops.
    void hold_stream_answers();
    // Lets the next `count` held (or later) stream answers through.
    void pass_stream_answers(int count);
    // The stream requests held now.
    int stream_answers_held() const;

    // Answers the stream requests from now on with tests/fixtures/playurl_every_codec.json: every
    // codec (AVC, HEVC, AV1 by codecid 7, 12, 13) and Dolby (30250) and Hi-Res (30251) audio beside
    // the normal qualities. Each of its stream addresses (backups too) serves real media of its
    // codec (see coded_stream).
    void offer_every_codec();
    // The bytes served for the streams of `codec` of that answer: "avc", "hevc", "av1", "aac",
    // "eac3" or "flac"; small fragmented MP4 files made with ffmpeg on first use.
    static const std::string& coded_stream(const std::string& codec);

    // Publishes new signing keys: requests signed with the old ones are refused from now on.
    void rotate_wbi_keys();
    // The signing keys published now (img_key, sub_key).
    std::pair<std::string, std::string> wbi_keys() const;

    // Every request so far, in order of arrival.
    std::vector<SiteRequest> requests() const;
    // The requests for `path`, in order of arrival.
    std::vector<SiteRequest> requests_to(const std::string& path) const;

    // The bytes served for every video stream, every audio stream and every picture.
    static const std::string& video_stream();
    static const std::string& audio_stream();
    static const std::string& picture();

private:
    struct Override
    {
        std::string body;
        std::string content_type;
        std::optional<FaultyAnswer> fault{};
        int status = 200;
        // How many more requests get this answer; every one when negative.
        int times = -1;
    };
    // A video of the fixtures: its "view" answer and what identifies it.
    struct KnownVideo
    {
        std::string bvid;
        std::string aid;
        std::set<std::string> cids;
        std::string view_answer;
    };

    void load_fixtures();
    void route();
    // The answers of the site's guards and extras: the web ticket, the player answer and its
    // subtitle files.
    void route_guard_answers();
    httplib::Server::HandlerResponse record(const httplib::Request& request,
                                            httplib::Response& response);
    const KnownVideo* find_video(const httplib::Request& request) const;
    const KnownVideo* find_video_by_id(const std::string& id) const;
    std::string pointing_here(const std::string& answer) const;
    std::string streams_pointing_here(const std::string& answer);
    // The answer with its stream hosts leading here.
    std::string stream_hosts_here(const std::string& answer) const;
    // The stream answer with the addresses break_stream_addresses asks for leading to dead ones.
    std::string with_dead_streams(const std::string& answer) const;
    bool is_site_referer(const std::string& referer) const;
    std::string next_qr_answer(const std::string& key, bool& confirmed);
    // Returns once pictures are not held.
    void pass_picture_gate();
    // Returns once the stream answer may go.
    void pass_stream_gate();
    std::string nav_answer(bool signed_in) const;
    // Why a signed request is refused ("" when it is not): a missing or wrong signature.
    std::string refusal_of_signature(const httplib::Request& request) const;
    // Why a stream request is refused ("" when it is not): values that differ from those of the
    // site's web player, or a Referer or user agent not of a browser on the site's pages.
    std::string refusal_of_player_values(const httplib::Request& request) const;

    // A file of serve_file and the log of its sending.
    struct ServedFile
    {
        std::string bytes;
        std::vector<ServedBytes> sent; // guarded by mutex_
    };
    void send_file(const std::string& name, const httplib::Request& request,
                   httplib::Response& response);

    std::unique_ptr<TestHttpServer> server_;
    std::string ca_file_;
    std::vector<KnownVideo> videos_;
    // Read and written under mutex_ once offer_every_codec() may change it.
    std::string playurl_answer_;
    // The stream paths of the every-codec answer and the codec each serves (under mutex_).
    std::map<std::string, std::string> coded_stream_paths_;
    std::set<std::string> video_stream_paths_;
    std::set<std::string> audio_stream_paths_;
    std::string search_answer_;
    std::string nav_answer_;
    std::string nav_signed_out_answer_;
    std::string comment_file_;

    mutable std::mutex mutex_;
    std::vector<SiteRequest> requests_;
    std::map<std::string, Override> overrides_;
    std::map<std::string, std::shared_ptr<ServedFile>> files_;
    DeadStreams dead_streams_ = DeadStreams::None;
    std::set<std::string> stalled_;
    bool stopping_ = false;
    std::condition_variable stopped_;
    std::vector<QrScanState> qr_states_{QrScanState::NotScanned, QrScanState::Scanned,
                                        QrScanState::Confirmed};
    std::condition_variable picture_gate_;
    bool holding_pictures_ = false;
    int pictures_held_ = 0;
    int most_pictures_held_ = 0;
    bool holding_streams_ = false;
    int stream_answers_passing_ = 0;
    int stream_answers_held_ = 0;
    // Held stream answers go in order of arrival: each waits for its ticket.
    std::uint64_t stream_tickets_ = 0;
    std::uint64_t stream_tickets_passed_ = 0;
    std::size_t qr_polls_ = 0;
    std::string qr_key_;
    int qr_keys_made_ = 0;
    // The published signing keys; the site's published example pair to begin with.
    std::string img_key_ = "7cd084941338484aae1ad9425b84077c";
    std::string sub_key_ = "4932caff0ff746eab6f01bf08b70ac45";
};
