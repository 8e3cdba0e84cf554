/*
 * Plays a video site for tests on one local HTTP or HTTPS server. route registers a pre-routing
 * recorder and a handler per path, start opens the server, and load_fixtures reads recorded
 * answers whose picture and stream addresses are rewritten to point back here. Each request first
 * passes record, which logs it, may stall it and may answer it from an override set by
 * answer_with, answer_faultily or refuse; otherwise its handler checks cookies, referer, user
 * agent and signatures and answers from fixtures or built text. Picture and stream gates, dead
 * stream addresses and scripted QR states let tests hold, break or step the site, all under
 * mutex_.
 */
#include "support/fake_video_site.h"

#include "data/file_paths.h"
#include "data/hmac_sha256.h"
#include "data/json_doc.h"
#include "data/md5.h"
#include "data/regex_matcher.h"
#include "data/wbi_signature.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

#include <algorithm>
#include <cerrno>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <zlib.h>

extern char** environ;

namespace {

constexpr const char* json_type = "application/json; charset=utf-8";
constexpr const char* not_found_answer = R"({"code":-404,"message":"啥都木有","ttl":1})";
constexpr const char* bad_request_answer = R"({"code":-400,"message":"请求错误","ttl":1})";
constexpr const char* signed_out_answer = R"({"code":-101,"message":"账号未登录","ttl":1})";

// The site publishes no example of these two logs; they have the coin log's shape.
constexpr const char* moral_log_answer =
    R"({"code":0,"message":"0","ttl":1,"data":{"list":[)"
    R"({"time":"2020-05-02 10:11:12","delta":1,"reason":"风纪委员投票奖励"}],"count":1}})";
constexpr const char* exp_log_answer =
    R"({"code":0,"message":"0","ttl":1,"data":{"list":[)"
    R"({"time":"2020-05-19 02:19:20","delta":5,"reason":"登录奖励"},)"
    R"({"time":"2020-05-18 21:40:03","delta":10,"reason":"分享视频奖励"}],"count":2}})";

constexpr const char* refused_signature_answer =
    R"({"code":-403,"message":"访问权限不足","ttl":1})";
constexpr const char* intercepted_answer = R"({"code":-412,"message":"请求被拦截","ttl":1})";
// The risk control's refusal of a request that does not look like the site's own player.
constexpr const char* risk_control_answer =
    R"({"code":-352,"message":"风控校验失败","ttl":1,"data":{"v_voucher":"voucher_4a1f0e2c"}})";

// The anonymous browser ids of fake_browser_cookies, in the shape of the site's answer.
constexpr const char* browser_id_answer =
    R"({"code":0,"data":{"b_3":"8C4D2E1A-5B6F-4A3E-9D7C-1F2E3D4C5B6A91846infoc",)"
    R"("b_4":"F1E2D3C4-B5A6-9788-6574-83920A1B2C3D91846-023080610-Kt5jq2eXPR8="},"message":"ok"})";

// Sends `body` as it is. A fixed-length provider keeps the server from compressing it: httplib
// compresses text answers with Brotli at its slowest setting, which takes most of a minute for a
// large comment file in a sanitised build on a busy machine.
void send_as_is(httplib::Response& response, std::string body, const std::string& content_type)
{
    // httplib sends a provider of no bytes without a length, which leaves the answer open until
    // the client gives up: an empty body goes as plain content.
    if (body.empty()) {
        response.set_content(body, content_type);
        return;
    }
    // The body is shared with the provider, which httplib calls later, possibly several times with
    // different offsets and lengths, after this function has returned.
    auto shared = std::make_shared<std::string>(std::move(body));
    response.set_content_provider(
        shared->size(), content_type,
        [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(shared->data() + offset, length);
        });
}

// The QR sign-in's poll answers by data.code, in the shape of the site's answer.
std::string qr_poll_answer(int code, const std::string& message, const std::string& url = "",
                           const std::string& refresh_token = "", long long timestamp = 0)
{
    // The outer code is always 0; the poll's own state travels in data.code and data.message, with
    // the sign-in details empty unless confirmed.
    return R"({"code":0,"message":"0","ttl":1,"data":{"url":")" + url + R"(","refresh_token":")" +
           refresh_token + R"(","timestamp":)" + std::to_string(timestamp) + R"(,"code":)" +
           std::to_string(code) + R"(,"message":")" + message + R"("}})";
}

// The address a confirmed poll answers with: it repeats the cookies in its query.
std::string cross_domain_address(const std::string& cookies)
{
    std::string query;
    std::size_t start = 0;
    // Splits the cookie text on "; " and joins the pairs with "&": "a=1; b=2" gives "a=1&b=2&", so
    // the fixed tail follows directly.
    while (start < cookies.size()) {
        const auto end = std::min(cookies.find("; ", start), cookies.size());
        query += cookies.substr(start, end - start) + "&";
        start = end + 2;
    }
    return "https://passport.biligame.com/x/passport-login/web/crossDomain?" + query +
           "Expires=1735660800&gourl=https%3A%2F%2Fwww.bilibili.com&first_domain=.bilibili.com";
}

std::string fixture(const std::string& name)
{
    auto text = read_file(fixture_path(name));
    if (!text)
        throw std::runtime_error("missing fixture " + name);
    return *text;
}

bool matches_whole(const std::string& pattern, const std::string& text)
{
    RegexMatcher matcher;
    // The pattern is anchored at both ends, so it must cover the whole text: "[a-z]+" accepts
    // "abc" but not "abc1".
    return matcher.execute("^(?:" + pattern + ")$", text) && matcher.match_count() == 1;
}

// Whether the user agent is a desktop browser of the last years (Chrome 120 or later).
bool is_current_desktop_browser(const std::string& user_agent)
{
    RegexMatcher matcher;
    // For example "Mozilla/5.0 (X11; Linux x86_64) ... Chrome/124.0" captures 124 and passes; a
    // Chrome 119 agent or one without a desktop platform fails.
    if (!matcher.execute(R"(^Mozilla/5\.0 \((?:Windows NT|Macintosh|X11).*Chrome/(\d+)\.)",
                         user_agent) ||
        matcher.match_count() != 1)
        return false;
    return std::stoi(matcher.submatch_text(1, 1)) >= 120;
}

// Runs a program with an argument vector; true when it exits with status 0.
bool run_program(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp searches PATH for argv[0] and gives the child this process's environment.
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // A wait interrupted by a signal is retried, so an interruption is not taken for the program's
    // failure.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Small real media in the site's DASH form (fragmented MP4, one track each), made once per run.
struct DashMedia
{
    std::string video;
    std::string audio;
    std::string picture;
};

DashMedia make_dash_media()
{
    // The folder and its three files go away on return; only their bytes are kept.
    const TempDir folder;
    const std::string video = (folder / "video.m4s").string();
    const std::string audio = (folder / "audio.m4s").string();
    const std::string picture = (folder / "cover.jpg").string();
    const std::vector<std::string> quiet = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
    const std::string fragmented = "frag_keyframe+empty_moov+default_base_moof";
    auto command = [&quiet](std::vector<std::string> rest) {
        std::vector<std::string> arguments = quiet;
        arguments.insert(arguments.end(), rest.begin(), rest.end());
        return arguments;
    };
    // Each ffmpeg step runs only if the one before succeeded, and any failure throws, since the
    // site cannot serve streams without this media.
    const bool made =
        run_program(command({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "2", "-c:v",
                             "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-an",
                             "-movflags", fragmented, "-f", "mp4", video})) &&
        run_program(
            command({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", "2", "-c:a",
                     "aac", "-b:a", "64k", "-movflags", fragmented, "-f", "mp4", audio})) &&
        run_program(command({"-f", "lavfi", "-i", "testsrc=size=160x100:rate=1", "-frames:v", "1",
                             "-c:v", "mjpeg", "-f", "image2", picture}));
    if (!made)
        throw std::runtime_error("ffmpeg could not make the fake site's media");
    return {read_file(video).value_or(""), read_file(audio).value_or(""),
            read_file(picture).value_or("")};
}

const DashMedia& dash_media()
{
    // Made on first use and shared afterwards; a function-local static is initialised once even
    // when several threads reach it together.
    static const DashMedia media = make_dash_media();
    return media;
}

// The ffmpeg arguments that make two seconds of fragmented MP4 in `codec`; E-AC-3 cannot be
// written with an empty "moov", so its first fragment goes into it.
std::vector<std::string> coded_media_arguments(const std::string& codec)
{
    const std::vector<std::string> video = {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25"};
    const std::vector<std::string> audio = {"-f", "lavfi", "-i",
                                            "sine=frequency=440:sample_rate=48000"};
    // hevc and av1 encode the test picture; every other codec encodes the sine tone, with flac as
    // the encoder for any name not listed.
    std::vector<std::string> arguments = codec == "hevc" || codec == "av1" ? video : audio;
    const std::vector<std::string> encoder =
        codec == "hevc"   ? std::vector<std::string>{"-c:v",      "libx265",      "-preset",
                                                     "ultrafast", "-x265-params", "log-level=error"}
        : codec == "av1"  ? std::vector<std::string>{"-c:v", "libaom-av1", "-cpu-used", "8"}
        : codec == "eac3" ? std::vector<std::string>{"-c:a", "eac3", "-b:a", "96k"}
                          : std::vector<std::string>{"-c:a", "flac", "-strict", "experimental"};
    arguments.insert(arguments.end(), {"-t", "2"});
    arguments.insert(arguments.end(), encoder.begin(), encoder.end());
    // Only eac3 leaves out empty_moov, so its first fragment is written into the moov box.
    arguments.insert(arguments.end(),
                     {"-movflags",
                      codec == "eac3" ? "frag_keyframe+default_base_moof"
                                      : "frag_keyframe+empty_moov+default_base_moof",
                      "-f", "mp4"});
    return arguments;
}

std::string make_coded_media(const std::string& codec)
{
    const TempDir folder;
    const std::string file = (folder / "stream.m4s").string();
    std::vector<std::string> arguments = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
    for (std::string& argument : coded_media_arguments(codec))
        arguments.push_back(std::move(argument));
    arguments.push_back(file);
    if (!run_program(arguments))
        throw std::runtime_error("ffmpeg could not make the fake site's " + codec + " stream");
    return read_file(file).value_or("");
}

// The codec of a stream of the every-codec answer, by its codecid (video) or its kind of audio.
const char* video_codec_name(int codecid)
{
    // 12 gives hevc, 13 gives av1, and every other id avc.
    return codecid == 12 ? "hevc" : codecid == 13 ? "av1" : "avc";
}

// Raw deflate (no zlib header), as the site's comment host sends its files.
std::string raw_deflate(const std::string& data)
{
    z_stream stream{};
    // A negative window size makes zlib write raw deflate, with neither header nor checksum.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound is large enough for one Z_FINISH call to compress all input, so a single
    // deflate call finishes the stream.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // The buffer is cut back to the bytes actually written.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    return out;
}

// `text` with every match of `pattern` replaced by what `replacement` makes of the match.
template <typename Replacement>
std::string replace_matches(const std::string& text, const std::string& pattern,
                            Replacement replacement)
{
    RegexMatcher matcher;
    // With no match the text comes back unchanged.
    if (!matcher.execute(pattern, text))
        return text;
    std::string result;
    std::size_t copied = 0;
    for (int n = 1; n <= matcher.match_count(); ++n) {
        int position = 0;
        const std::string match = matcher.match_text(n, &position);
        // Text between the previous match and this one is copied as is; for "a1b2" with pattern
        // "\d" and a replacement giving "x", the result is "axbx".
        result.append(text, copied, static_cast<std::size_t>(position) - copied);
        result += replacement(match);
        copied = static_cast<std::size_t>(position) + match.size();
    }
    result.append(text, copied);
    return result;
}

// The path of an address: after scheme and host, before the query.
std::string address_path(const std::string& address)
{
    const auto host = address.find("//");
    const auto path = address.find('/', host == std::string::npos ? 0 : host + 2);
    if (path == std::string::npos)
        return "/";
    // Without a "?" the length is huge and substr takes the rest of the address.
    return address.substr(path, address.find('?', path) - path);
}

bool starts_with(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The "name=value" pairs of a cookie text "a=1; b=2".
std::vector<std::string> cookie_pairs(const std::string& cookies)
{
    std::vector<std::string> pairs;
    std::size_t start = 0;
    while (start < cookies.size()) {
        // The two-character separator is skipped: "a=1; b=2" gives "a=1" and "b=2".
        const auto end = std::min(cookies.find("; ", start), cookies.size());
        pairs.push_back(cookies.substr(start, end - start));
        start = end + 2;
    }
    return pairs;
}

bool accepts_deflate(const httplib::Request& request)
{
    // Any Accept-Encoding that mentions deflate counts, whatever else it lists.
    return request.get_header_value("Accept-Encoding").find("deflate") != std::string::npos;
}

bool is_signed_in(const httplib::Request& request)
{
    // Only a substring test: any cookie text holding "SESSDATA=" counts as signed in, whatever its
    // value.
    return request.get_header_value("Cookie").find("SESSDATA=") != std::string::npos;
}

bool has_browser_id(const httplib::Request& request)
{
    // Likewise any cookie text holding "buvid3=" counts as carrying a browser id.
    return request.get_header_value("Cookie").find("buvid3=") != std::string::npos;
}

// The address of a key picture, whose file-name stem is the key.
std::string key_picture(const std::string& key)
{
    return "https://i0.hdslb.com/bfs/wbi/" + key + ".png";
}

// A video page as the site serves it, reduced to the script that names the video.
std::string video_page(const std::string& aid, const std::string& bvid)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + bvid +
           "</title></head><body><div id=\"app\"></div><script>window.__INITIAL_STATE__={\"aid\":" +
           aid + ",\"bvid\":\"" + bvid +
           "\",\"p\":1,\"episode\":\"\"};(function(){var s;})();</script></body></html>";
}

} // namespace

// Handlers are registered before start; fixtures load after it, and their rewritten addresses
// carry base_url().
FakeVideoSite::FakeVideoSite() : server_(std::make_unique<TestHttpServer>())
{
    route();
    server_->start();
    load_fixtures();
}

// The HTTPS variant also keeps the CA file, so endpoints_for and endpoints_ini name it for the
// client.
FakeVideoSite::FakeVideoSite(const TestCertificates& certificates)
    : server_(std::make_unique<TestHttpServer>(certificates)), ca_file_(certificates.ca_file)
{
    route();
    server_->start();
    load_fixtures();
}

FakeVideoSite::~FakeVideoSite()
{
    // Held and stalled answers hold server threads, which must end for the server to stop.
    release_pictures();
    {
        // stopping_ ends every wait on stopped_: stalled requests, held stream answers and silent
        // dead streams all return.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    // The server's threads record requests into members declared after it: stop it first.
    server_.reset();
}

std::string FakeVideoSite::base_url() const
{
    return server_->base_url();
}

Endpoints FakeVideoSite::endpoints_for(Endpoints base) const
{
    // Every host the client uses is this one server; other fields of `base` are kept.
    base.video_api = base.video_web = base.video_comment = base.passport = base_url();
    if (!ca_file_.empty())
        base.ca_file = ca_file_;
    return base;
}

std::string FakeVideoSite::endpoints_ini() const
{
    std::string ini = "[Hosts]\n";
    for (const char* key : {"video_api", "video_web", "video_comment", "passport"})
        ini += std::string(key) + "=" + base_url() + "\n";
    if (!ca_file_.empty())
        ini += "[Tls]\nca_file=" + ca_file_ + "\n";
    return ini;
}

void FakeVideoSite::answer_with(const std::string& path, std::string body, std::string content_type)
{
    const std::lock_guard lock(mutex_);
    // Replaces any earlier override of the same path.
    overrides_[path] = {std::move(body), std::move(content_type)};
}

void FakeVideoSite::answer_faultily(const std::string& path, FaultyAnswer fault, std::string start)
{
    const std::lock_guard lock(mutex_);
    // The body field carries the start to send before the fault, and the content type is left
    // empty.
    overrides_[path] = {std::move(start), "", fault};
}

void FakeVideoSite::refuse(const std::string& path, int times, std::string body, int status)
{
    const std::lock_guard lock(mutex_);
    // times counts the refusals: record takes one per answer and, once it is 0, erases the
    // override and lets the next request through to its normal handler.
    overrides_[path] = {std::move(body), json_type, std::nullopt, status, times};
}

void FakeVideoSite::stall(const std::string& path)
{
    const std::lock_guard lock(mutex_);
    stalled_.insert(path);
}

void FakeVideoSite::set_qr_scan_states(std::vector<QrScanState> states)
{
    const std::lock_guard lock(mutex_);
    // An empty list becomes a single NotScanned, so next_qr_answer always has a state to read; the
    // poll count starts again.
    qr_states_ = states.empty() ? std::vector{QrScanState::NotScanned} : std::move(states);
    qr_polls_ = 0;
}

void FakeVideoSite::hold_pictures()
{
    const std::lock_guard lock(mutex_);
    holding_pictures_ = true;
}

void FakeVideoSite::release_pictures()
{
    {
        const std::lock_guard lock(mutex_);
        holding_pictures_ = false;
    }
    // Notified after unlocking; each held picture rechecks holding_pictures_ under the lock.
    picture_gate_.notify_all();
}

int FakeVideoSite::pictures_held() const
{
    const std::lock_guard lock(mutex_);
    return pictures_held_;
}

int FakeVideoSite::most_pictures_held() const
{
    const std::lock_guard lock(mutex_);
    return most_pictures_held_;
}

void FakeVideoSite::pass_picture_gate()
{
    std::unique_lock lock(mutex_);
    if (!holding_pictures_)
        return;
    // pictures_held_ counts waiting picture requests, and its maximum tells a test how many
    // picture downloads were open at once.
    most_pictures_held_ = std::max(most_pictures_held_, ++pictures_held_);
    picture_gate_.wait(lock, [this] { return !holding_pictures_; });
    --pictures_held_;
}

void FakeVideoSite::hold_stream_answers()
{
    const std::lock_guard lock(mutex_);
    holding_streams_ = true;
}

void FakeVideoSite::pass_stream_answers(int count)
{
    {
        const std::lock_guard lock(mutex_);
        // Allows `count` held stream answers to go, oldest first; passes given before any request
        // waits are kept for later ones.
        stream_answers_passing_ += count;
    }
    stopped_.notify_all();
}

int FakeVideoSite::stream_answers_held() const
{
    const std::lock_guard lock(mutex_);
    return stream_answers_held_;
}

void FakeVideoSite::pass_stream_gate()
{
    std::unique_lock lock(mutex_);
    if (!holding_streams_)
        return;
    // Tickets are taken in arrival order, and a request leaves only when it is next in line and a
    // pass is left, so passing one frees the oldest held request.
    const std::uint64_t ticket = stream_tickets_++;
    ++stream_answers_held_;
    stopped_.wait(lock, [&] {
        return stopping_ || (ticket == stream_tickets_passed_ && stream_answers_passing_ > 0);
    });
    --stream_answers_held_;
    // On shutdown requests leave without using a pass or a ticket.
    if (!stopping_) {
        --stream_answers_passing_;
        ++stream_tickets_passed_;
    }
    // Wakes the others so the next ticket holder rechecks its turn.
    stopped_.notify_all();
}

void FakeVideoSite::break_stream_addresses(DeadStreams dead)
{
    const std::lock_guard lock(mutex_);
    dead_streams_ = dead;
}

std::string FakeVideoSite::with_dead_streams(const std::string& answer) const
{
    DeadStreams dead = DeadStreams::None;
    {
        const std::lock_guard lock(mutex_);
        dead = dead_streams_;
    }
    if (dead == DeadStreams::None)
        return answer;
    const std::string working = base_url() + "/upgcxcode/";
    const std::string failing = base_url() + "/dead/upgcxcode/";
    if (dead == DeadStreams::AllRefused) {
        std::string all_dead = answer;
        // Every stream address, base and backup alike, is moved under /dead/; the search resumes
        // past the inserted text.
        for (std::size_t at = all_dead.find(working); at != std::string::npos;
             at = all_dead.find(working, at + failing.size()))
            all_dead.replace(at, working.size(), failing);
        return all_dead;
    }
    // Only the value of each base address (either spelling); the backup lists keep theirs.
    return replace_matches(
        answer, R"re(("base_?[uU]rl"\s*:\s*")[^"]*/upgcxcode/)re", [&](const std::string& match) {
            return match.substr(0, match.find('"', match.find(':')) + 1) + failing;
        });
}

std::string FakeVideoSite::serve_file(const std::string& name, std::string bytes)
{
    const std::lock_guard lock(mutex_);
    // Serving a name again replaces the file and starts a fresh log; requests already sending keep
    // the old file through their shared pointer.
    files_[name] = std::make_shared<ServedFile>(ServedFile{std::move(bytes), {}});
    return base_url() + "/files/" + name;
}

std::vector<ServedBytes> FakeVideoSite::bytes_served(const std::string& name) const
{
    const std::lock_guard lock(mutex_);
    const auto found = files_.find(name);
    // Unknown names give an empty log.
    return found == files_.end() ? std::vector<ServedBytes>{} : found->second->sent;
}

void FakeVideoSite::send_file(const std::string& name, const httplib::Request&,
                              httplib::Response& response)
{
    std::shared_ptr<ServedFile> file;
    {
        const std::lock_guard lock(mutex_);
        const auto found = files_.find(name);
        if (found != files_.end())
            file = found->second;
    }
    // A name never served answers 404 with no body.
    if (!file) {
        response.status = 404;
        return;
    }
    // cpp-httplib answers a Range request from the provider with the range's offsets.
    response.set_content_provider(
        file->bytes.size(), "application/octet-stream",
        [this, file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // At most 16 KiB per call, so each log entry is one small piece and the entries' times
            // follow the client's reading pace.
            constexpr std::size_t piece = 16 * 1024;
            const std::size_t sending = std::min(length, piece);
            if (!sink.write(file->bytes.data() + offset, sending))
                return false;
            // Logged only after the write succeeded, so a piece the client never took is not
            // recorded.
            const std::lock_guard lock(mutex_);
            file->sent.push_back({std::chrono::steady_clock::now(), offset, sending});
            return true;
        });
}

std::vector<SiteRequest> FakeVideoSite::requests() const
{
    const std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<SiteRequest> FakeVideoSite::requests_to(const std::string& path) const
{
    std::vector<SiteRequest> found;
    // requests() returns a copy, so its elements can be moved out.
    for (auto& request : requests()) {
        if (request.path == path)
            found.push_back(std::move(request));
    }
    return found;
}

const std::string& FakeVideoSite::video_stream()
{
    return dash_media().video;
}

const std::string& FakeVideoSite::audio_stream()
{
    return dash_media().audio;
}

const std::string& FakeVideoSite::picture()
{
    return dash_media().picture;
}

// avc and aac reuse the shared DASH media; other codecs are made by ffmpeg on their first request
// and kept for the run, under a lock so concurrent handlers make each codec once.
const std::string& FakeVideoSite::coded_stream(const std::string& codec)
{
    if (codec == "avc")
        return video_stream();
    if (codec == "aac")
        return audio_stream();
    static std::mutex lock;
    static std::map<std::string, std::string> made;
    const std::lock_guard held(lock);
    auto found = made.find(codec);
    if (found == made.end())
        found = made.emplace(codec, make_coded_media(codec)).first;
    return found->second;
}

void FakeVideoSite::offer_every_codec()
{
    const std::string answer = fixture("playurl_every_codec.json");
    JsonDoc playurl;
    playurl.parse(answer);
    std::map<std::string, std::string> paths;
    // Maps the path of a stream's base address and of each backup address to its codec, so the
    // /upgcxcode/ handler serves matching media for any of them.
    const auto add = [&](const std::string& stream, const std::string& codec) {
        paths[address_path(playurl.get_text(stream + ".base_url"))] = codec;
        for (int i = 0; i < playurl.count(stream + ".backup_url"); ++i)
            paths[address_path(
                playurl.get_text(stream + ".backup_url[" + std::to_string(i) + "]"))] = codec;
    };
    for (int i = 0; i < playurl.count("data.dash.video"); ++i) {
        const std::string stream = "data.dash.video[" + std::to_string(i) + "]";
        add(stream, video_codec_name(playurl.get_int(stream + ".codecid")));
    }
    for (int i = 0; i < playurl.count("data.dash.audio"); ++i)
        add("data.dash.audio[" + std::to_string(i) + "]", "aac");
    for (int i = 0; i < playurl.count("data.dash.dolby.audio"); ++i)
        add("data.dash.dolby.audio[" + std::to_string(i) + "]", "eac3");
    // The flac stream is a single object rather than a list.
    add("data.dash.flac.audio", "flac");
    const std::lock_guard lock(mutex_);
    // The codec map and the rewritten answer replace the default playurl answer together, under
    // the lock the handlers read them with.
    coded_stream_paths_ = std::move(paths);
    playurl_answer_ = stream_hosts_here(answer);
}

void FakeVideoSite::load_fixtures()
{
    // Each view answer becomes a known video, found by bvid or aid, with the cids of its main part
    // and of every page.
    for (const char* name : {"view.json", "view_multipart.json"}) {
        const std::string answer = fixture(name);
        JsonDoc view;
        view.parse(answer);
        KnownVideo video{view.get_text("data.bvid"),
                         view.get_text("data.aid"),
                         {view.get_text("data.cid")},
                         pointing_here(answer)};
        for (int i = 0; i < view.count("data.pages"); ++i)
            video.cids.insert(view.get_text("data.pages[" + std::to_string(i) + "].cid"));
        videos_.push_back(std::move(video));
    }
    // Records the default video and audio stream paths while rewriting their hosts.
    playurl_answer_ = streams_pointing_here(fixture("playurl_dash.json"));
    search_answer_ = pointing_here(fixture("search_all_v2.json"));
    nav_answer_ = pointing_here(fixture("nav.json"));
    // Kept as recorded; nav_answer puts the current keys into it on each request.
    nav_signed_out_answer_ = fixture("nav_signed_out.json");
    comment_file_ = fixture("danmaku_short_25.xml");
}

// Picture addresses of the site's picture hosts lead here; "//host" ones keep that form.
std::string FakeVideoSite::pointing_here(const std::string& answer) const
{
    const std::string base = base_url();
    const std::string host = base.substr(base.find("//"));
    return replace_matches(answer, R"((?:https?:)?//i\d\.hdslb\.com)",
                           [&](const std::string& match) { return match[0] == '/' ? host : base; });
}

// Stream addresses lead here; the paths of each kind are remembered to serve the right media.
std::string FakeVideoSite::streams_pointing_here(const std::string& answer)
{
    JsonDoc playurl;
    playurl.parse(answer);
    // Only the baseUrl of each stream is recorded; backup addresses are not served as streams.
    for (const auto& [kind, paths] : {std::pair{"data.dash.video", &video_stream_paths_},
                                      std::pair{"data.dash.audio", &audio_stream_paths_}}) {
        for (int i = 0; i < playurl.count(kind); ++i)
            paths->insert(address_path(
                playurl.get_text(std::string(kind) + "[" + std::to_string(i) + "].baseUrl")));
    }
    return stream_hosts_here(answer);
}

std::string FakeVideoSite::stream_hosts_here(const std::string& answer) const
{
    const std::string base = base_url();
    // Only the scheme, host and optional port are replaced, so stream paths stay as recorded.
    return replace_matches(answer, R"(https://[a-z0-9.-]+\.bilivideo\.(?:com|cn)(?::\d+)?)",
                           [&](const std::string&) { return base; });
}

bool FakeVideoSite::is_site_referer(const std::string& referer) const
{
    // Accepts the base itself or anything under it; "<base>0", with no slash after the base, is
    // refused.
    return starts_with(referer, base_url() + "/") || referer == base_url();
}

const FakeVideoSite::KnownVideo* FakeVideoSite::find_video_by_id(const std::string& id) const
{
    for (const auto& video : videos_) {
        // An "av" or "AV" id matches on the digits after it: "av170001" and "AV170001" both find
        // aid 170001, while "av" alone finds nothing.
        if (id == video.bvid ||
            (id.size() > 2 && (id.compare(0, 2, "av") == 0 || id.compare(0, 2, "AV") == 0) &&
             id.substr(2) == video.aid))
            return &video;
    }
    return nullptr;
}

const FakeVideoSite::KnownVideo* FakeVideoSite::find_video(const httplib::Request& request) const
{
    // bvid wins when both parameters are present; the aid gets an "av" prefix to reuse the id
    // lookup.
    if (request.has_param("bvid"))
        return find_video_by_id(request.get_param_value("bvid"));
    if (request.has_param("aid"))
        return find_video_by_id("av" + request.get_param_value("aid"));
    return nullptr;
}

void FakeVideoSite::rotate_wbi_keys()
{
    const std::lock_guard lock(mutex_);
    // Each rotation replaces each key by the hex MD5 of itself, so a client still holding old keys
    // signs wrongly until it reads nav again.
    img_key_ = md5_hex(img_key_, false);
    sub_key_ = md5_hex(sub_key_, false);
}

std::pair<std::string, std::string> FakeVideoSite::wbi_keys() const
{
    const std::lock_guard lock(mutex_);
    return {img_key_, sub_key_};
}

// The account answer with the keys published now in data.wbi_img (the signed-in fixture was
// recorded before the site published keys there).
std::string FakeVideoSite::nav_answer(bool signed_in) const
{
    const auto [img_key, sub_key] = wbi_keys();
    if (signed_in) {
        std::string answer = nav_answer_;
        const std::string published = R"("wbi_img":{"img_url":")" + key_picture(img_key) +
                                      R"(","sub_url":")" + key_picture(sub_key) + R"("},)";
        // The wbi_img object is inserted as the first member of "data", just after its opening
        // brace.
        return answer.insert(answer.find('{', answer.find("\"data\"")) + 1, published);
    }
    int seen = 0;
    // The first key address found gets img_key and every later one sub_key.
    return replace_matches(
        nav_signed_out_answer_, R"(/wbi/[0-9a-f]{32}\.)",
        [&](const std::string&) { return "/wbi/" + (seen++ == 0 ? img_key : sub_key) + "."; });
}

std::string FakeVideoSite::refusal_of_signature(const httplib::Request& request) const
{
    const auto [img_key, sub_key] = wbi_keys();
    QueryParameters parameters;
    // Every parameter except w_rid is signed again with the current keys; the request passes only
    // when it carries wts and its w_rid equals that signature.
    for (const auto& [name, value] : request.params) {
        if (name != "w_rid")
            parameters.emplace_back(name, value);
    }
    const bool signed_now =
        request.has_param("wts") && request.get_param_value("w_rid") ==
                                        wbi_signature(parameters, wbi_mixin_key(img_key, sub_key));
    return signed_now ? "" : refused_signature_answer;
}

std::string FakeVideoSite::refusal_of_player_values(const httplib::Request& request) const
{
    const auto value = [&](const char* name) {
        return request.has_param(name) ? std::optional(request.get_param_value(name))
                                       : std::nullopt;
    };
    const std::string base64_text = "[A-Za-z0-9+/]+";
    const std::string numbers = R"(\[-?\d+,-?\d+,-?\d+\])";
    // Signed-out requests must carry try_look=1; signed-in ones must not carry try_look at all.
    const std::optional<std::string> try_look =
        is_signed_in(request) ? std::nullopt : std::optional<std::string>("1");
    // Every value must be what the site's own player sends, and referer and browser must pass too;
    // any difference gets the risk-control refusal.
    const bool as_the_player =
        value("fnval") == "4048" && value("fnver") == "0" && value("fourk") == "1" &&
        value("qn") == "0" && value("otype") == "json" && value("try_look") == try_look &&
        value("dm_img_list") == "[]" &&
        matches_whole(base64_text, value("dm_img_str").value_or("")) &&
        matches_whole(base64_text, value("dm_cover_img_str").value_or("")) &&
        matches_whole(R"(\{"ds":\[.*\],"wh":)" + numbers + R"(,"of":)" + numbers + R"(\})",
                      value("dm_img_inter").value_or("")) &&
        is_site_referer(request.get_header_value("Referer")) &&
        is_current_desktop_browser(request.get_header_value("User-Agent"));
    return as_the_player ? "" : risk_control_answer;
}

std::string FakeVideoSite::next_qr_answer(const std::string& key, bool& confirmed)
{
    const std::lock_guard lock(mutex_);
    confirmed = false;
    // A missing key, or one from an earlier generate, is answered as expired.
    if (key.empty() || key != qr_key_)
        return qr_poll_answer(86038, "二维码已失效");
    // The last state repeats once the list runs out: with NotScanned then Confirmed, polls answer
    // 86101, then 0 on every later poll.
    const QrScanState state = qr_states_[std::min(qr_polls_, qr_states_.size() - 1)];
    ++qr_polls_;
    switch (state) {
    case QrScanState::Expired:
        return qr_poll_answer(86038, "二维码已失效");
    case QrScanState::NotScanned:
        return qr_poll_answer(86101, "未扫码");
    case QrScanState::Scanned:
        return qr_poll_answer(86090, "二维码已扫码未确认");
    case QrScanState::Confirmed:
        break;
    }
    // Tells the handler to set the cookies, which the answer's address also repeats.
    confirmed = true;
    return qr_poll_answer(0, "", cross_domain_address(fake_site_cookies),
                          "8f2c1e0d9b7a6c5e4d3f2a1b0c9d8e7f", 1735660800000);
}

httplib::Server::HandlerResponse FakeVideoSite::record(const httplib::Request& request,
                                                       httplib::Response& response)
{
    // Runs for every request before routing, so even overridden and stalled requests are logged.
    std::unique_lock lock(mutex_);
    requests_.push_back({request.method, request.path, request.target, request.params,
                         request.headers, request.body});
    // A stalled path waits until the site stops, then answers 503.
    if (stalled_.count(request.path) > 0) {
        stopped_.wait(lock, [this] { return stopping_; });
        response.status = 503;
        return httplib::Server::HandlerResponse::Handled;
    }
    const auto chosen = overrides_.find(request.path);
    if (chosen == overrides_.end())
        return httplib::Server::HandlerResponse::Unhandled;
    // An override at 0 has used up its refusals: it is dropped and this request goes to its normal
    // handler.
    if (chosen->second.times == 0) {
        overrides_.erase(chosen);
        return httplib::Server::HandlerResponse::Unhandled;
    }
    // A negative times never runs out.
    if (chosen->second.times > 0)
        --chosen->second.times;
    response.status = chosen->second.status;
    if (chosen->second.fault)
        ::answer_faultily(response, *chosen->second.fault, chosen->second.body);
    else
        send_as_is(response, chosen->second.body, chosen->second.content_type);
    return httplib::Server::HandlerResponse::Handled;
}

void FakeVideoSite::route()
{
    using httplib::Request;
    using httplib::Response;
    httplib::Server& server = server_->server();
    // Small send buffers (taken over by every accepted connection): what the log of serve_file
    // says was sent is then close to what the client has read, so the log shows its pace.
    server.set_socket_options([](socket_t socket) {
        httplib::default_socket_options(socket);
        const int send_buffer = 16 * 1024;
        ::setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &send_buffer, sizeof send_buffer);
    });
    server.set_pre_routing_handler(
        [this](const Request& request, Response& response) { return record(request, response); });
    // Registered after the recorder, alongside the handlers below, on the same server.
    route_guard_answers();

    server.Get("/x/web-interface/view", [this](const Request& request, Response& response) {
        const KnownVideo* video = find_video(request);
        // An unknown video gets the site's not-found answer with status 200.
        response.set_content(video ? video->view_answer : not_found_answer, json_type);
    });
    server.Get("/x/player/wbi/playurl", [this](const Request& request, Response& response) {
        // The gate comes first, so a held stream answer waits before any check is made.
        pass_stream_gate();
        const KnownVideo* video = find_video(request);
        const bool known = video && video->cids.count(request.get_param_value("cid")) > 0;
        // The signature is checked before the player values, so a badly signed request gets the
        // signature refusal whatever its values.
        std::string refusal = refusal_of_signature(request);
        if (refusal.empty())
            refusal = refusal_of_player_values(request);
        std::string answer;
        {
            const std::lock_guard lock(mutex_);
            answer = playurl_answer_;
        }
        response.set_content(!refusal.empty() ? refusal
                             : known          ? with_dead_streams(answer)
                                              : not_found_answer,
                             json_type);
    });
    server.Get("/x/web-interface/wbi/search/all/v2",
               [this](const Request& request, Response& response) {
                   const std::string refusal = refusal_of_signature(request);
                   const bool asked = !request.get_param_value("keyword").empty();
                   // A missing browser id wins over a bad signature, which wins over an empty
                   // keyword.
                   response.set_content(!has_browser_id(request) ? intercepted_answer
                                        : !refusal.empty()       ? refusal
                                        : asked                  ? search_answer_
                                                                 : bad_request_answer,
                                        json_type);
               });
    server.Get("/x/web-interface/nav", [this](const Request& request, Response& response) {
        response.set_content(nav_answer(is_signed_in(request)), json_type);
    });
    server.Get("/x/frontend/finger/spi", [](const Request&, Response& response) {
        response.set_content(browser_id_answer, json_type);
    });
    server.Get(R"(/x/member/web/(coin|moral|exp|login)/log)", [](const Request& request,
                                                                 Response& response) {
        // coin and login have recorded answers; moral and exp use the built logs.
        const std::string kind = request.matches[1];
        std::string answer = kind == "coin"    ? fixture("coin_log.json")
                             : kind == "login" ? fixture("login_log.json")
                             : kind == "moral" ? moral_log_answer
                                               : exp_log_answer;
        response.set_content(is_signed_in(request) ? answer : signed_out_answer, json_type);
    });
    server.Get(R"(/video/([^/]+)/?)", [this](const Request& request, Response& response) {
        if (const KnownVideo* video = find_video_by_id(request.matches[1])) {
            response.set_content(video_page(video->aid, video->bvid), "text/html; charset=utf-8");
        } else {
            response.status = 404;
            response.set_content("<html><body>视频去哪了呢？</body></html>",
                                 "text/html; charset=utf-8");
        }
    });
    server.Get(R"(/(\d+)\.xml)", [this](const Request& request, Response& response) {
        const std::string cid = request.matches[1];
        // A cid counts when any known video lists it among its parts.
        bool known = false;
        for (const auto& video : videos_)
            known = known || video.cids.count(cid) > 0;
        if (!known) {
            response.status = 404;
            return;
        }
        // Clients that do not accept deflate get the plain file; others get it raw-deflated with a
        // matching Content-Encoding.
        if (!accepts_deflate(request)) {
            send_as_is(response, comment_file_, "text/xml");
            return;
        }
        response.set_header("Content-Encoding", "deflate");
        send_as_is(response, raw_deflate(comment_file_), "text/xml");
    });
    server.Get("/x/passport-login/web/qrcode/generate", [this](const Request&, Response& response) {
        std::string key;
        {
            const std::lock_guard lock(mutex_);
            qr_polls_ = 0;
            // Each generate makes a new key from a counter, so an earlier key turns invalid and
            // the poll count starts again.
            qr_key_ = key = md5_hex("qrcode " + std::to_string(++qr_keys_made_), false);
        }
        response.set_content(
            R"({"code":0,"message":"0","ttl":1,"data":{"url":"https://account.bilibili.com/h5/)"
            R"(account-h5/auth/scan-web?navhide=1\u0026callback=close\u0026qrcode_key=)" +
                key + R"(\u0026from=","qrcode_key":")" + key + R"("}})",
            json_type);
    });
    server.Get("/x/passport-login/web/qrcode/poll", [this](const Request& request,
                                                           Response& response) {
        bool confirmed = false;
        const std::string answer = next_qr_answer(request.get_param_value("qrcode_key"), confirmed);
        if (confirmed) {
            // A confirmed poll sets each fake cookie in a Set-Cookie header of its own.
            for (const auto& cookie : cookie_pairs(fake_site_cookies))
                response.set_header("Set-Cookie",
                                    cookie + "; Path=/; Domain=.bilibili.com; HttpOnly");
        }
        response.set_content(answer, json_type);
    });
    server.Get(R"(/upgcxcode/.*)", [this](const Request& request, Response& response) {
        const bool video = video_stream_paths_.count(request.path) > 0;
        const bool audio = audio_stream_paths_.count(request.path) > 0;
        std::string codec;
        {
            const std::lock_guard lock(mutex_);
            const auto coded = coded_stream_paths_.find(request.path);
            if (coded != coded_stream_paths_.end())
                codec = coded->second;
        }
        // An unknown path answers 404 before the referer and browser checks, which answer 403.
        if (!video && !audio && codec.empty()) {
            response.status = 404;
        } else if (!is_site_referer(request.get_header_value("Referer")) ||
                   !is_current_desktop_browser(request.get_header_value("User-Agent"))) {
            response.status = 403;
        } else if (!codec.empty()) {
            response.set_content(coded_stream(codec), "video/mp4");
        } else {
            response.set_content(video ? video_stream() : audio_stream(),
                                 video ? "video/mp4" : "audio/mp4");
        }
    });
    server.Get(R"(/dead/upgcxcode/.*)", [this](const Request&, Response& response) {
        std::unique_lock lock(mutex_);
        // Silent past the time a client waits for an answer, then the connection goes, so the
        // site's threads are not held until it stops.
        if (dead_streams_ == DeadStreams::FirstSilent)
            stopped_.wait_for(lock, std::chrono::seconds(30), [this] { return stopping_; });
        // Answered after the wait, or at once when the mode is not FirstSilent.
        response.status = 403;
    });
    server.Get(R"(/files/(.+))", [this](const Request& request, Response& response) {
        send_file(request.matches[1], request, response);
    });
    server.Get(R"(/bfs/.*)", [this](const Request&, Response& response) {
        // Every /bfs/ path gets the same picture, after the gate lets it through.
        pass_picture_gate();
        response.set_content(picture(), "image/jpeg");
    });
}

namespace {

// The player answer of a part: its subtitles (at "`host`/bfs/subtitle/<lan>.json") when signed in,
// and two view points whose titles hold the characters ffmpeg's metadata files escape.
std::string player_answer(const std::string& host, bool signed_in)
{
    std::string subtitles;
    for (const auto& [language, first, second] : fake_subtitle_lines) {
        // Languages starting with "ai-" are machine subtitles: type 1 and ai_status 2; the others
        // get 0 for both.
        const bool machine = std::string(language).compare(0, 3, "ai-") == 0;
        const char* name = std::string(language) == "en-US" ? "English"
                           : machine                        ? "中文（自动生成）"
                                                            : "中文（中国）";
        subtitles += std::string(subtitles.empty() ? "" : ",") + R"({"id":1,"lan":")" + language +
                     R"(","lan_doc":")" + name + R"(","is_lock":false,"subtitle_url":")" + host +
                     "/bfs/subtitle/" + language + R"(.json","type":)" + (machine ? "1" : "0") +
                     R"(,"ai_type":0,"ai_status":)" + (machine ? "2" : "0") + "}";
    }
    // Signed out, the subtitle list is empty and need_login_subtitle is true.
    return std::string(R"({"code":0,"message":"0","ttl":1,"data":{"need_login_subtitle":)") +
           (signed_in ? "false" : "true") +
           R"(,"subtitle":{"allow_submit":false,"lan":"","lan_doc":"","subtitles":[)" +
           (signed_in ? subtitles : "") +
           R"(]},"view_points":[{"type":2,"from":0,"to":1,"content":"开场=1; #2 \\ \"片头\"",)"
           R"("imgUrl":""},{"type":2,"from":1,"to":2,"content":"正片","imgUrl":""}]}})";
}

std::string subtitle_file(const char* first, const char* second)
{
    return std::string(R"({"font_size":0.4,"font_color":"#FFFFFF","type":"AIsubtitle","body":[)") +
           R"({"from":0.0,"to":0.96,"sid":1,"location":2,"content":")" + first +
           R"("},{"from":1.0,"to":1.9,"sid":2,"location":2,"content":")" + second + R"("}]})";
}

} // namespace

void FakeVideoSite::route_guard_answers()
{
    using httplib::Request;
    using httplib::Response;
    httplib::Server& server = server_->server();
    server.Get("/x/player/wbi/v2", [this](const Request& request, Response& response) {
        const KnownVideo* video = find_video(request);
        const bool known = video && video->cids.count(request.get_param_value("cid")) > 0;
        const std::string refusal = refusal_of_signature(request);
        // Over HTTPS the addresses are "//host/..." as the site writes them; over plain HTTP,
        // which the client would not complete, they are whole.
        const std::string base = base_url();
        const std::string host = ca_file_.empty() ? base : base.substr(base.find("//"));
        response.set_content(!refusal.empty() ? refusal
                             : known          ? player_answer(host, is_signed_in(request))
                                              : not_found_answer,
                             json_type);
    });
    server.Get(R"(/bfs/subtitle/([^/]+)\.json)", [](const Request& request, Response& response) {
        for (const auto& [language, first, second] : fake_subtitle_lines) {
            // A language not among fake_subtitle_lines answers 404.
            if (request.matches[1] == language) {
                response.set_content(subtitle_file(first, second), json_type);
                return;
            }
        }
        response.status = 404;
    });
    server.Post("/bapis/bilibili.api.ticket.v1.Ticket/GenWebTicket", [](const Request& request,
                                                                        Response& response) {
        // The site's web player signs with this key; the site checks the signature.
        const std::string seconds = request.get_param_value("context[ts]");
        // key_id must be "ec02" and hexsign must equal the HMAC-SHA256 of "ts" followed by
        // context[ts]; the ticket's created_at repeats those seconds.
        const bool signed_as_the_player =
            request.get_param_value("key_id") == "ec02" && !seconds.empty() &&
            request.get_param_value("hexsign") == hmac_sha256_hex("XgwSnGZ1p", "ts" + seconds);
        response.set_content(
            signed_as_the_player
                ? std::string(R"({"code":0,"message":"OK","data":{"ticket":")") + fake_web_ticket +
                      R"(","created_at":)" + seconds +
                      R"(,"ttl":259200,"context":{},"nav":{"img":"","sub":""}},"ttl":1})"
                : R"({"code":400,"message":"参数错误","ttl":1})",
            json_type);
    });
}
