#pragma once

#include "data/wbi_signature.h"
#include "net/web_action.h"
#include "services/load_error.h"
#include "videosite/player_info.h"
#include "videosite/request_pacing.h"
#include "videosite/site_refusal.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

class JsonDoc;
struct StreamOffer;

// The signed-in site account. The sign-in page fills `cookies`; get_account fills the rest.
struct SiteAccount
{
    struct Level
    {
        std::string current_level;
        std::string current_exp;
        std::string next_exp;

        bool operator==(const Level&) const = default;
    };
    struct Vip
    {
        bool status = false;
        std::string due_date;

        bool operator==(const Vip&) const = default;
    };

    std::string mid;
    // Avatar address.
    std::string face;
    std::string uname;
    // Coins.
    std::string money;
    std::string moral;
    bool email_verified = false;
    bool mobile_verified = false;
    Level level;
    Vip vip;
    // The cookie text of the signed-in account, sent with the requests that need a sign-in.
    std::string cookies;

    bool operator==(const SiteAccount&) const = default;
};

// One part of a video.
struct VideoPage
{
    std::string cid;
    std::string page;
    // The part's title.
    std::string part;
    std::string duration;

    bool operator==(const VideoPage&) const = default;
};

struct VideoInfo
{
    struct Owner
    {
        std::string mid;
        std::string name;
        std::string face;

        bool operator==(const Owner&) const = default;
    };
    struct Stat
    {
        std::string view;
        std::string danmaku;
        std::string favorite;
        std::string reply;
        std::string coin;
        std::string share;
        std::string like;
        std::string pubdate;

        bool operator==(const Stat&) const = default;
    };

    std::string bvid;
    std::string title;
    std::string desc;
    // Cover address.
    std::string pic;
    std::string duration;
    Owner owner;
    Stat stat;
    // Number of parts.
    int videos = 0;
    // The first part's cid.
    std::string cid;
    std::vector<VideoPage> pages;

    bool operator==(const VideoInfo&) const = default;
};

// A quality the video offers.
struct QualityOption
{
    // The site's quality number, such as "80".
    std::string quality;
    // The site's label, such as "1080P 高清".
    std::string description;
    // Whether the answer holds a stream of this quality.
    bool available = false;

    bool operator==(const QualityOption&) const = default;
};

// The addresses of the chosen video and audio streams: the first to try of each, then the others
// in the order to try them when one fails (peer-CDN hosts last).
struct StreamPair
{
    std::string video_url;
    std::string audio_url;
    std::vector<std::string> video_backup_urls{};
    std::vector<std::string> audio_backup_urls{};

    bool operator==(const StreamPair&) const = default;
};

struct SearchQuery
{
    // 1-based page number.
    int page = 1;
    int page_size = 20;
    int num_pages = 0;
    int num_results = 0;

    bool operator==(const SearchQuery&) const = default;
};

struct SearchItem
{
    struct Author
    {
        std::string mid;
        std::string name;

        bool operator==(const Author&) const = default;
    };
    struct Stats
    {
        std::string play;
        // Number of bullet comments.
        std::string video_review;
        std::string favorites;
        std::string review;
        std::string pubdate;

        bool operator==(const Stats&) const = default;
    };

    std::string bvid;
    Author author;
    // The title without the site's keyword markup.
    std::string title;
    std::string pic;
    Stats stats;
    // The site's own text, such as "5:32".
    std::string duration;

    bool operator==(const SearchItem&) const = default;
};

// The tip of a video-site action whose requests could not reach the site.
inline constexpr const char* site_unreached_text = "无法连接到视频网站";

// The tip of a video-site load the risk control refused (see refusal_text), else `failure`.
const char* risk_control_text_or(LoadError error, const char* failure);

// The tip of a failed video-site load: the one above when the site could not be reached, the
// risk control's when it refused, else the page's own `failure` text.
const char* site_failure_text(LoadError error, const char* failure);

// The gateway to the video site's web API. Every call is blocking and sends one or two GET
// requests through web_fetch. An answer that is not JSON or whose "code" is not 0 is a failure:
// the call returns its failure value and leaves its out arguments as they were. The client reads
// the cookies of the account it was given for the requests that need a sign-in; the window
// thread writes that account. As the site wants today, every request carries the site's home
// page as Referer and a desktop browser's user agent, every API request the anonymous browser
// cookies "buvid3" and "buvid4" (fetched once, never replacing the account's own) and the web
// ticket "bili_ticket" (see web_ticket.h; without it when the site hands none out), the stream
// requests the values the site's web player sends, and the stream and search requests are signed
// with the site's keys (fetched from the account answer at first use, again on a new day and when
// the site refuses a signature).
// When the site's risk control refuses an API request, the request is sent once more after a
// pause, and the API requests of the following minute keep apart (see RequestPacing); the copy
// remembers the refusal so the page can say why the call failed.
// A worker thread uses its own copy (for_worker), which never reads the account; the copy's
// requests make up one user action, all of them over within the action time limit.
class VideoSiteClient
{
public:
    // Unix seconds now; the keys' day and the signature's time come from it.
    using Clock = std::function<std::time_t()>;

    // Uses the given base addresses ("https://host", no trailing "/"): the API host (paths
    // "/x/..."), the main web host (video pages) and the comment host (bullet-comment files).
    // The pause and spacing after a refusal read and wait on `pacing`.
    VideoSiteClient(
        SiteAccount& account, std::string api_base, std::string web_base, std::string comment_base,
        Clock now = [] { return std::time(nullptr); }, PacingClock pacing = PacingClock::steady());

    // A copy of this client for a worker, made on the window thread when the user's action
    // starts: it sends the account's cookies as they are now and never reads the account again,
    // so no worker reads what the window thread writes, and its requests (those of the copies
    // made of it too) all end by one deadline, the action time limit from now.
    VideoSiteClient for_worker() const;
    // A copy of this client whose requests all end at once, as failures, when `stop` is set: the
    // form a loader's worker makes of its for_worker copy.
    VideoSiteClient with_stop(std::stop_token stop) const;

    // How long the action of a for_worker copy may take in all: 15 s unless set otherwise.
    void set_action_time_limit(std::chrono::milliseconds limit) { action_time_limit_ = limit; }
    std::chrono::milliseconds action_time_limit() const { return action_time_limit_; }
    // The action the requests of this copy belong to: pictures the page fetches for it join it.
    const WebAction& action() const { return action_; }
    // Whether a request of this copy's action could not reach its host.
    bool unreached() const { return action_.unreached(); }
    // Why this copy's requests brought nothing that counts: any request that could not reach the
    // site first of all, then a refusal of the risk control (refusal()), the first transfer that
    // failed, else the first answer that was not JSON or that the site refused; nothing when
    // every answer was read. A worker's copy starts afresh.
    std::optional<LoadError> load_error() const;

    // Parses a site answer into `answer`; false when it is not JSON or reports an error
    // ("code" not 0), which load_error() then tells.
    bool read_answer(const std::string& body, JsonDoc& answer) const;
    // Whether the site refused the last API answer of this copy's action, and why: a call that
    // failed on a refusal shows refusal_text(refusal()) rather than a plain failure.
    SiteRefusal refusal() const { return refusal_->load(); }

    // The main web host, without a trailing "/".
    const std::string& web_base() const { return hosts_.web; }

    // Reads the video's information. An AV number in `id` is replaced by its BV number first.
    // Returns the number of parts, 0 on failure.
    int get_video_info(std::string& id, VideoInfo& info) const;

    // Lists the qualities the part offers. Returns the number of options, 0 on failure (the list
    // is then left as it was).
    int get_qualities(const std::string& bvid, const std::string& cid,
                      std::vector<QualityOption>& options) const;

    // What the part's stream answer offers: its qualities, video streams (each codec of each
    // quality) and audio streams (Dolby and Hi-Res too). False on failure (`offer` is then left
    // as it was).
    bool get_stream_offer(const std::string& bvid, const std::string& cid,
                          StreamOffer& offer) const;

    // The stream addresses of the wanted qualities and video codec (the site's numbers as text):
    // the video of that quality in that codec, else in another codec of it, else the first
    // video; the audio of that id (Dolby and Hi-Res too), else the first audio. Each stream's
    // base address and backups, in the answer's order with peer-CDN hosts moved last. Empty on
    // failure.
    StreamPair get_streams(const std::string& bvid, const std::string& cid,
                           const std::string& video_quality, const std::string& audio_quality,
                           const std::string& codec = {}) const;

    // The part's subtitles and chapters from the site's player answer (signed, with the
    // account's cookies: signed out, the site lists no subtitles); nothing on failure.
    std::optional<PlayerInfo> get_player_info(const std::string& bvid,
                                              const std::string& cid) const;

    // A subtitle file (SubtitleTrack::url) as SRT text; empty on failure or when it holds no
    // entries.
    std::string get_subtitle_srt(const std::string& url) const;

    // The bullet-comment file of the video's first part, and its title in `title`. An AV number
    // in `id` is replaced by its BV number first. Empty on failure (`title` is then unchanged).
    std::string get_comments_xml(std::string& id, std::string& title) const;

    // The "view" answer, unparsed, for a video page address or video number; the message
    // "请输入规范的Bilibili视频地址" when the text names no video.
    std::string get_view_by_link(const std::string& text) const;

    // One page of the video results for `keyword`; fills the query's page count and result count.
    // Returns the number of items, 0 on failure (items and query are then left as they were).
    int search(const std::string& keyword, SearchQuery& query,
               std::vector<SearchItem>& items) const;

    // The account signed in with `cookies`, cookies included; nothing on failure. The account
    // given at construction is not touched.
    std::optional<SiteAccount> read_account(const std::string& cookies) const;

    // The answer, unparsed, of the account's log of `kind`: 1 coins, 2 moral, 3 experience,
    // 4 sign-ins; any other kind reads the coin log.
    std::string get_member_log(int kind, const std::string& cookies) const;

private:
    struct Hosts
    {
        std::string api;
        std::string web;
        std::string comment;
    };

    // What the client keeps of the site between calls, shared by the threads that call it.
    struct Session
    {
        Session(Clock clock, PacingClock pacing_clock)
            : now(std::move(clock)), pacing(std::move(pacing_clock))
        {}

        std::mutex lock;
        std::string browser_cookies;
        // The web ticket, and until when it serves (or, after a failed request, until when no
        // other is asked for).
        std::string web_ticket;
        std::time_t web_ticket_until = 0;
        std::string mixin_key;
        long long key_day = -1;
        const Clock now;
        RequestPacing pacing;
    };

    // The signed-in account's cookies: the account's own, or those a worker's copy took.
    const std::string& account_cookies() const;
    // Whether those cookies carry a session of the site.
    bool signed_in() const;
    // The stream request's parameters for this account.
    QueryParameters stream_parameters(const std::string& bvid, const std::string& cid) const;
    std::string fetch_api(const std::string& path_and_query, bool with_cookies) const;
    // A request to the site.
    WebResponse site_get(const std::string& url, const std::string& cookies) const;
    // The body of a transfer that completed with a 2xx status; empty for any other.
    std::string plain_get(const std::string& url, const std::string& cookies = {}) const;
    // An API request; when the risk control refuses it, sent once more (to `retry_path` when
    // given) after the pause. Records the refusal of the last answer.
    std::string fetch_api_with(const std::string& path_and_query, const std::string& cookies,
                               const std::function<std::string()>& retry_path = {}) const;
    // A signed request; once more with fresh keys when the site refuses the signature.
    std::string fetch_signed(const std::string& path, const QueryParameters& parameters,
                             bool with_cookies) const;
    // "buvid3=...; buvid4=..." from the site's browser-id answer; empty until it answers.
    std::string browser_cookies() const;
    // "bili_ticket=..." with the web ticket, asked for when there is none or it is too old; empty
    // while the site hands none out.
    std::string web_ticket_cookie(const std::string& account_cookies) const;
    // The mixin key of today's keys; fetched again when `refresh` is set.
    std::string mixin_key(bool refresh) const;

    SiteAccount& account_;
    // Set in a worker's copy: the account's cookies when the copy was made.
    std::optional<std::string> worker_cookies_;
    Hosts hosts_;
    std::chrono::milliseconds action_time_limit_ = default_action_time_limit;
    WebAction action_;
    // The stop of the loader's copy: it also ends a pause.
    std::stop_token stop_;
    // The refusal of the action's last API answer, shared by the copies of one action.
    std::shared_ptr<std::atomic<SiteRefusal>> refusal_ =
        std::make_shared<std::atomic<SiteRefusal>>(SiteRefusal::None);
    // Shared with the copies, so a worker's requests use the same keys.
    std::shared_ptr<Session> session_;
    // The first answer of this copy's action that could not be read (shared with its with_stop
    // copies, as the action is).
    enum class AnswerFailure { None, NotJson, Refused };
    std::shared_ptr<std::atomic<AnswerFailure>> answer_failure_ =
        std::make_shared<std::atomic<AnswerFailure>>(AnswerFailure::None);
};
