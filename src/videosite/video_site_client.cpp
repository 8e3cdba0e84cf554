/*
 * Talks to the video site's API, page and comment hosts and turns their JSON answers into the
 * program's records: videos, stream offers, player info, search results and accounts. Every API
 * request passes through fetch_api_with, which merges browser cookies, a web-ticket cookie and the
 * account's cookies, waits for the shared pacing, and repeats a refused request once after the
 * pacing's pause. fetch_signed builds signed queries with a mixin key that is fetched again each
 * site day or on a retry. The browser cookies, ticket, key, clocks and pacing sit in one Session
 * behind a shared_ptr and one lock, so all copies share them. for_worker and with_stop make copies
 * with their own cookie snapshot, action, stop token and failure records, which load_error reads
 * to name why a lookup failed.
 */
#include "videosite/video_site_client.h"

#include "data/file_paths.h"
#include "data/json_doc.h"
#include "data/text_helpers.h"
#include "data/wbi_signature.h"
#include "net/cookie_merge.h"
#include "videosite/bv_number.h"
#include "videosite/player_request.h"
#include "videosite/stream_offer.h"
#include "videosite/subtitle_srt.h"
#include "videosite/web_ticket.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

namespace {

// Returned in place of an answer when the text holds neither "av" nor "bv" in any case.
constexpr const char* not_a_video_message = "请输入规范的Bilibili视频地址";

// More parts than any video on the site has; a corrupt count must not exhaust memory.
constexpr int max_video_parts = 10000;

char ascii_lower(char c)
{
    // Only ASCII letters are lowered, so bytes of multibyte UTF-8 characters pass through
    // unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string indexed(const std::string& array_path, int index)
{
    // For example, indexed("data.pages", 2) gives "data.pages[2]", the JsonDoc path of an array
    // element.
    return array_path + "[" + std::to_string(index) + "]";
}

void remove_all(std::string& text, const std::string& piece)
{
    // Searching resumes where the piece was erased, so each occurrence is removed in one
    // left-to-right pass.
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at))
        text.erase(at, piece.size());
}

// The title without the site's keyword highlighting; no other markup is touched.
std::string plain_title(std::string title)
{
    remove_all(title, "<em class=\"keyword\">");
    remove_all(title, "</em>");
    return title;
}

bool contains_no_case(const std::string& text, const std::string& lower_piece)
{
    // Only a copy of the text is lowered, so lower_piece must already be lowercase: "BV1x" matches
    // "bv", but "BV" as a piece would never match.
    std::string lowered = text;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), ascii_lower);
    return lowered.find(lower_piece) != std::string::npos;
}

bool starts_with(const std::string& text, const std::string& prefix)
{
    // compare limits the length to the text, so a text shorter than the prefix simply does not
    // match.
    return text.compare(0, prefix.size(), prefix) == 0;
}

const char* member_log_name(int kind)
{
    // Kinds 2, 3 and 4 pick their own log names; every other kind falls back to "coin".
    switch (kind) {
    case 2:
        return "moral";
    case 3:
        return "exp";
    case 4:
        return "login";
    default:
        return "coin";
    }
}

VideoInfo video_info_of(const JsonDoc& answer, const std::string& bvid)
{
    VideoInfo info;
    info.bvid = bvid;
    info.title = answer.get_text("data.title");
    info.desc = answer.get_text("data.desc");
    info.pic = answer.get_text("data.pic");
    info.duration = duration_text(answer.get_int("data.duration"));
    info.owner = {answer.get_text("data.owner.mid"), answer.get_text("data.owner.name"),
                  answer.get_text("data.owner.face")};
    // The eight texts are placed by position into the stat record; the publication time is turned
    // into text by unix_time_text.
    info.stat = {
        answer.get_text("data.stat.view"),     answer.get_text("data.stat.danmaku"),
        answer.get_text("data.stat.favorite"), answer.get_text("data.stat.reply"),
        answer.get_text("data.stat.coin"),     answer.get_text("data.stat.share"),
        answer.get_text("data.stat.like"),     unix_time_text(answer.get_text("data.pubdate"))};
    // The part count follows "videos", not the length of the "pages" array.
    info.videos = std::clamp(answer.get_int("data.videos"), 0, max_video_parts);
    // The top-level cid is the first part's, the one the stream offer and player info are asked
    // for.
    info.cid = answer.get_text("data.cid");
    // The clamp above bounds this loop at max_video_parts iterations, and a negative count gives
    // no parts at all.
    for (int i = 0; i < info.videos; ++i) {
        const std::string page = indexed("data.pages", i);
        info.pages.push_back({answer.get_text(page + ".cid"), answer.get_text(page + ".page"),
                              answer.get_text(page + ".part"),
                              duration_text(answer.get_int(page + ".duration"))});
    }
    return info;
}

SearchItem search_item_of(const JsonDoc& answer, const std::string& prefix)
{
    SearchItem item;
    item.bvid = answer.get_text(prefix + ".bvid");
    item.author = {answer.get_text(prefix + ".mid"), answer.get_text(prefix + ".author")};
    item.title = plain_title(answer.get_text(prefix + ".title"));
    // The answer's picture path gets an "https:" prefix, so a scheme-relative "//..." path becomes
    // a full address.
    item.pic = "https:" + answer.get_text(prefix + ".pic");
    item.stats = {answer.get_text(prefix + ".play"), answer.get_text(prefix + ".video_review"),
                  answer.get_text(prefix + ".favorites"), answer.get_text(prefix + ".review"),
                  unix_time_text(answer.get_text(prefix + ".pubdate"))};
    item.duration = answer.get_text(prefix + ".duration");
    return item;
}

SiteAccount account_of(const JsonDoc& answer, const std::string& cookies)
{
    SiteAccount account;
    account.mid = answer.get_text("data.mid");
    account.uname = answer.get_text("data.uname");
    account.face = answer.get_text("data.face");
    account.money = answer.get_text("data.money");
    account.moral = answer.get_text("data.moral");
    // Only the value 1 counts as verified; a missing or different value gives false.
    account.email_verified = answer.get_int("data.email_verified") == 1;
    account.mobile_verified = answer.get_int("data.mobile_verified") == 1;
    // The cookies the account was read with are kept with it for its later requests.
    account.cookies = cookies;
    account.level = {answer.get_text("data.level_info.current_level"),
                     answer.get_text("data.level_info.current_exp"),
                     answer.get_text("data.level_info.next_exp")};
    // A millisecond value, shown in the computer's own zone.
    account.vip = {answer.get_int("data.vipStatus") == 1,
                   unix_time_text(answer.get_text("data.vipDueDate"))};
    return account;
}

constexpr const char* playurl_path = "/x/player/wbi/playurl";

// How long the web ticket's request may take, and how long to go without a ticket after the site
// handed none out.
constexpr std::chrono::milliseconds web_ticket_time_limit = std::chrono::seconds(5);
// Ten minutes, if the session clock counts seconds as site_day assumes.
constexpr std::time_t web_ticket_retry_after = 600;
constexpr const char* search_path = "/x/web-interface/wbi/search/all/v2";
constexpr const char* player_info_path = "/x/player/wbi/v2";

// The index of the group of video results: the one whose "result_type" is "video", else 8, where
// older answers hold it.
int video_group_index(const JsonDoc& answer)
{
    const int groups = answer.count("data.result");
    for (int i = 0; i < groups; ++i) {
        // The first group whose type is "video" wins; groups after it are not looked at.
        if (answer.get_text(indexed("data.result", i) + ".result_type") == "video")
            return i;
    }
    return 8;
}

// The site's day (UTC+8) of a Unix time: its keys change from one day to the next.
long long site_day(std::time_t now)
{
    // For example, now = 57600 (16:00 UTC on day 0) plus 28800 gives 86400, which is day 1: the
    // site's day has already turned.
    return (static_cast<long long>(now) + 8 * 3600) / 86400;
}

} // namespace

VideoSiteClient::VideoSiteClient(SiteAccount& account, std::string api_base, std::string web_base,
                                 std::string comment_base, Clock now, PacingClock pacing)
    : account_(account),
      hosts_(Hosts{without_trailing_slashes(api_base), without_trailing_slashes(web_base),
                   without_trailing_slashes(comment_base)}),
      session_(std::make_shared<Session>(std::move(now), std::move(pacing)))
{}

VideoSiteClient VideoSiteClient::for_worker() const
{
    VideoSiteClient copy = *this;
    // worker_cookies_ stores the account's cookies as they are now; account_cookies prefers it
    // over account_ from then on.
    copy.worker_cookies_ = account_cookies();
    // A fresh action, so the worker's transfer record starts empty and carries its own time limit.
    copy.action_ = WebAction::within(action_time_limit_);
    // New failure and refusal records keep this copy's failures apart from those of the client it
    // came from; copies made from it by with_stop share them.
    copy.answer_failure_ = std::make_shared<std::atomic<AnswerFailure>>(AnswerFailure::None);
    copy.refusal_ = std::make_shared<std::atomic<SiteRefusal>>(SiteRefusal::None);
    return copy;
}

bool VideoSiteClient::read_answer(const std::string& body, JsonDoc& answer) const
{
    const auto note = [this](AnswerFailure failure) {
        AnswerFailure none = AnswerFailure::None;
        // compare_exchange keeps the first failure: a later one finds the record no longer None
        // and leaves it alone.
        answer_failure_->compare_exchange_strong(none, failure);
        return false;
    };
    if (!answer.parse(body))
        return note(AnswerFailure::NotJson);
    // Valid JSON with a non-zero "code" counts as a refusal, not as an unreadable answer.
    if (answer.get_int("code") != 0)
        return note(AnswerFailure::Refused);
    return true;
}

const char* risk_control_text_or(LoadError error, const char* failure)
{
    if (error == LoadError::RiskControl)
        return refusal_text(SiteRefusal::RiskControl);
    if (error == LoadError::RiskControlSignIn)
        return refusal_text(SiteRefusal::RiskControlSignIn);
    return failure;
}

const char* site_failure_text(LoadError error, const char* failure)
{
    // Unreachable gets its own text, the two risk-control errors their refusal texts, and anything
    // else the caller's text; LoadError::NotJson with failed_tip gives failed_tip.
    return error == LoadError::Unreachable ? site_unreached_text
                                           : risk_control_text_or(error, failure);
}

std::optional<LoadError> VideoSiteClient::load_error() const
{
    // The checks run in order (unreachable, refusal, transfer error, answer failure), and the
    // first that applies names the error.
    if (action_.unreached())
        return LoadError::Unreachable;
    // The risk control's refusal (an HTTP 412 among them) says more than the failed transfer.
    switch (refusal()) {
    case SiteRefusal::RiskControl:
        return LoadError::RiskControl;
    case SiteRefusal::RiskControlSignIn:
        return LoadError::RiskControlSignIn;
    case SiteRefusal::None:
        break;
    }
    // A request that brought nothing explains the answer that could not be read.
    if (const std::optional<LoadError> transfer = load_error_of(action_))
        return transfer;
    switch (answer_failure_->load()) {
    case AnswerFailure::None:
        return std::nullopt;
    case AnswerFailure::NotJson:
        return LoadError::NotJson;
    case AnswerFailure::Refused:
        return LoadError::Refused;
    }
    // Reached only for an AnswerFailure value outside the three cases handled above.
    return std::nullopt;
}

const std::string& VideoSiteClient::account_cookies() const
{
    // A worker copy uses its snapshot; the window thread's client reads the account directly.
    return worker_cookies_ ? *worker_cookies_ : account_.cookies;
}

VideoSiteClient VideoSiteClient::with_stop(std::stop_token stop) const
{
    VideoSiteClient copy = *this;
    // The action honours the stop during transfers, and stop_ lets the pacing's waits end early as
    // well.
    copy.action_ = action_.with_stop(stop);
    copy.stop_ = std::move(stop);
    return copy;
}

WebResponse VideoSiteClient::site_get(const std::string& url, const std::string& cookies) const
{
    WebRequest request{url};
    request.cookies = cookies;
    // Every request carries the page headers of the web host, whichever host it goes to.
    request.headers = site_page_headers(hosts_.web);
    return action_.fetch(request);
}

std::string VideoSiteClient::plain_get(const std::string& url, const std::string& cookies) const
{
    WebResponse response = site_get(url, cookies);
    // A failed response reads as an empty body, which read_answer then rejects as not JSON.
    return response.ok() ? std::move(response.body) : std::string();
}

bool VideoSiteClient::signed_in() const
{
    // Any cookie text containing "SESSDATA=" counts as signed in; its value is not checked.
    return account_cookies().find("SESSDATA=") != std::string::npos;
}

QueryParameters VideoSiteClient::stream_parameters(const std::string& bvid,
                                                   const std::string& cid) const
{
    return player_stream_parameters(bvid, cid, signed_in());
}

std::string VideoSiteClient::fetch_api(const std::string& path_and_query, bool with_cookies) const
{
    // With with_cookies false, only the account part is left out; the browser and ticket cookies
    // are still merged in.
    return fetch_api_with(path_and_query, with_cookies ? account_cookies() : "");
}

std::string VideoSiteClient::fetch_api_with(const std::string& path_and_query,
                                            const std::string& cookies,
                                            const std::function<std::string()>& retry_path) const
{
    // The account's own cookies win over the anonymous browser ones of the same name.
    const std::string sent_cookies =
        merge_cookies(merge_cookies(browser_cookies(), web_ticket_cookie(cookies)), cookies);
    // The risk control guards the API: its requests keep the pacing, files and pages do not.
    session_->pacing.before_request(stop_);
    WebResponse response = site_get(hosts_.api + path_and_query, sent_cookies);
    // There is only one retry: a second refusal is recorded and its body returned as it is.
    if (refusal_of(response) != SiteRefusal::None) {
        // The pacing holds the retry (and every other API request) back for the pause.
        session_->pacing.refused();
        // retry_path lets fetch_signed sign again with fresh keys; without one, the same path is
        // asked again.
        const std::string path = retry_path ? retry_path() : path_and_query;
        session_->pacing.before_request(stop_);
        response = site_get(hosts_.api + path, sent_cookies);
    }
    // The refusal of the last response is stored, so a retry that gets through resets it to None.
    refusal_->store(refusal_of(response));
    return response.ok() ? std::move(response.body) : std::string();
}

std::string VideoSiteClient::browser_cookies() const
{
    // The lock is held across the request, so concurrent callers ask the site once and the others
    // wait for the result.
    const std::lock_guard lock(session_->lock);
    // After a failed or empty answer the cookies stay empty, so the next call asks again.
    if (session_->browser_cookies.empty()) {
        JsonDoc answer;
        if (read_answer(plain_get(hosts_.api + "/x/frontend/finger/spi"), answer) &&
            !answer.get_text("data.b_3").empty())
            session_->browser_cookies =
                "buvid3=" + answer.get_text("data.b_3") + "; buvid4=" + answer.get_text("data.b_4");
    }
    return session_->browser_cookies;
}

std::string VideoSiteClient::web_ticket_cookie(const std::string& account_cookies) const
{
    const std::lock_guard lock(session_->lock);
    const std::time_t now = session_->now();
    // The ticket is asked for again only once now reaches web_ticket_until.
    if (now >= session_->web_ticket_until) {
        // The ticket is a favour, not a need: its request has a short limit of its own and
        // stays out of the action's record, so its failure fails nothing else.
        WebRequest request{hosts_.api + web_ticket_path + "?" +
                               web_ticket_query(now, account_cookies),
                           HttpMethod::Post};
        request.headers = site_page_headers(hosts_.web);
        const WebResponse response =
            WebAction::within(web_ticket_time_limit).with_stop(stop_).fetch(request);
        session_->web_ticket = response.ok() ? web_ticket_of(response.body) : std::string();
        // An empty ticket waits web_ticket_retry_after before the next try; a received one lasts
        // web_ticket_lifetime.
        session_->web_ticket_until =
            now + (session_->web_ticket.empty() ? web_ticket_retry_after : web_ticket_lifetime);
    }
    // Without a ticket, no cookie is added at all, not even an empty entry.
    return session_->web_ticket.empty() ? std::string() : "bili_ticket=" + session_->web_ticket;
}

std::string VideoSiteClient::mixin_key(bool refresh) const
{
    const std::lock_guard lock(session_->lock);
    const long long today = site_day(session_->now());
    // A new key is fetched on a forced refresh, when none is held yet, or once the site's day
    // differs from the day of the last fetch.
    if (refresh || session_->mixin_key.empty() || session_->key_day != today) {
        // The account answer names the keys to anyone, signed in or not, so no cookies go with
        // it and any thread may ask.
        JsonDoc answer;
        answer.parse(plain_get(hosts_.api + "/x/web-interface/nav"));
        // The key is derived from the file names of the two image addresses the answer names.
        session_->mixin_key =
            wbi_mixin_key(file_name_of(answer.get_text("data.wbi_img.img_url"), false),
                          file_name_of(answer.get_text("data.wbi_img.sub_url"), false));
        // The day is recorded even when the answer could not be read, so the next fetch waits for
        // the next day or a refresh.
        session_->key_day = today;
    }
    return session_->mixin_key;
}

std::string VideoSiteClient::fetch_signed(const std::string& path,
                                          const QueryParameters& parameters,
                                          bool with_cookies) const
{
    const std::string cookies = with_cookies ? account_cookies() : "";
    auto signed_path = [&](bool refresh) {
        // Each signing reads the clock anew, so the retry carries a fresh timestamp as well as the
        // fresh key.
        return path + "?" + wbi_signed_query(parameters, mixin_key(refresh), session_->now());
    };
    // A refusal may mean keys that no longer sign: the retry is signed with fresh ones.
    return fetch_api_with(signed_path(false), cookies, [&] { return signed_path(true); });
}

int VideoSiteClient::get_video_info(std::string& id, VideoInfo& info) const
{
    // id is rewritten in place to its BV form, and the caller sees the rewritten value.
    id = video_id_as_bv(id);
    JsonDoc answer;
    if (!read_answer(fetch_api("/x/web-interface/view?bvid=" + id, true), answer))
        return 0;
    info = video_info_of(answer, id);
    // Returns the clamped part count, so 0 means either a failed request or an answer with no
    // parts.
    return info.videos;
}

int VideoSiteClient::get_qualities(const std::string& bvid, const std::string& cid,
                                   std::vector<QualityOption>& options) const
{
    StreamOffer offer;
    if (!get_stream_offer(bvid, cid, offer))
        return 0;
    options = std::move(offer.qualities);
    // Returns the number of qualities on offer; 0 when the offer could not be fetched.
    return static_cast<int>(options.size());
}

bool VideoSiteClient::get_stream_offer(const std::string& bvid, const std::string& cid,
                                       StreamOffer& offer) const
{
    JsonDoc answer;
    if (!read_answer(fetch_signed(playurl_path, stream_parameters(bvid, cid), true), answer))
        return false;
    offer = read_stream_offer(answer);
    return true;
}

StreamPair VideoSiteClient::get_streams(const std::string& bvid, const std::string& cid,
                                        const std::string& video_quality,
                                        const std::string& audio_quality,
                                        const std::string& codec) const
{
    StreamOffer offer;
    if (!get_stream_offer(bvid, cid, offer))
        return {};
    // atoi reads each text id as a number, giving 0 for non-numeric text; offered_streams then
    // picks those streams from the offer.
    return offered_streams(offer, std::atoi(video_quality.c_str()), std::atoi(codec.c_str()),
                           std::atoi(audio_quality.c_str()));
}

std::optional<PlayerInfo> VideoSiteClient::get_player_info(const std::string& bvid,
                                                           const std::string& cid) const
{
    JsonDoc answer;
    if (!read_answer(fetch_signed(player_info_path, {{"bvid", bvid}, {"cid", cid}}, true), answer))
        return std::nullopt;
    // The answer's subtitles and chapters are read only after read_answer accepts it.
    return player_info_of(answer);
}

std::string VideoSiteClient::get_subtitle_srt(const std::string& url) const
{
    // Subtitle files live on the site's file hosts, which need no cookies.
    return srt_of_subtitle(plain_get(url));
}

std::string VideoSiteClient::get_comments_xml(std::string& id, std::string& title) const
{
    id = video_id_as_bv(id);
    JsonDoc answer;
    if (!read_answer(fetch_api("/x/web-interface/view?bvid=" + id, true), answer))
        return {};
    // The comment file is named after the first part's cid, so cid "123" is fetched as "/123.xml"
    // on the comment host.
    const std::string cid = answer.get_text("data.cid");
    title = answer.get_text("data.title");
    // The parsed answer is released before the comment file is downloaded.
    answer.clear();
    return plain_get(hosts_.comment + "/" + cid + ".xml");
}

std::string VideoSiteClient::get_view_by_link(const std::string& text) const
{
    // The test matches anywhere in the text and ignores case, so any text containing "av" or "bv"
    // gets past it.
    if (!contains_no_case(text, "av") && !contains_no_case(text, "bv"))
        return not_a_video_message;
    // A full page address (an "http" one too) is used as it is; anything else names the video.
    const bool is_address = starts_with(text, "https") || starts_with(text, "http://");
    const std::string page = plain_get(is_address ? text : hosts_.web + "/video/" + text);
    // The aid is cut from the page's initial-state text, up to the next comma.
    const std::string aid = text_between(page, "__INITIAL_STATE__={#引号aid#引号:", ",");
    // This lookup is sent without the account's cookies.
    return fetch_api("/x/web-interface/view?aid=" + aid, false);
}

int VideoSiteClient::search(const std::string& keyword, SearchQuery& query,
                            std::vector<SearchItem>& items) const
{
    JsonDoc answer;
    const QueryParameters parameters = {{"keyword", keyword},
                                        {"page", std::to_string(query.page)},
                                        {"pagesize", std::to_string(query.page_size)}};
    // Searches are sent unsigned-in, without the account's cookies.
    if (!read_answer(fetch_signed(search_path, parameters, false), answer))
        return 0;
    // items is cleared only after a readable answer, so a failed search leaves the earlier items
    // in place.
    items.clear();
    query.num_pages = answer.get_int("data.numPages");
    query.num_results = answer.get_int("data.numResults");
    // The answer groups its results by kind; the group of type "video" holds the videos.
    const std::string group = indexed("data.result", video_group_index(answer)) + ".data";
    const int found = answer.count(group);
    for (int i = 0; i < found; ++i)
        items.push_back(search_item_of(answer, indexed(group, i)));
    // Returns the number of entries in the video group, which equals the items added.
    return found;
}

std::optional<SiteAccount> VideoSiteClient::read_account(const std::string& cookies) const
{
    JsonDoc answer;
    // The given cookies are sent in place of the account's, so the answer describes whoever those
    // cookies sign in.
    if (!read_answer(fetch_api_with("/x/web-interface/nav?build=0&mobi_app=web", cookies), answer))
        return std::nullopt;
    // The account keeps the cookies it was read with.
    return account_of(answer, cookies);
}

std::string VideoSiteClient::get_member_log(int kind, const std::string& cookies) const
{
    // kind picks the log through member_log_name; the raw body is returned unparsed, or empty
    // after a failed transfer.
    return fetch_api_with(
        std::string("/x/member/web/") + member_log_name(kind) + "/log?jsonp=jsonp", cookies);
}
