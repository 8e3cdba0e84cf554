// A load of the video site says why it brought nothing: the first failure of its requests, or of
// the answers it could not read.
#include "site_answers.h"
#include "support/faulty_answer.h"
#include "support/raw_listener.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stop_token>

namespace {

// The search API path; each case below spoils only this path's answer.
constexpr const char* search_path = "/x/web-interface/wbi/search/all/v2";

// A search as the search page runs it on a worker: on a worker's copy of the client, with the
// load's stop token.
std::optional<LoadError> search_error(const VideoSiteClient& client, std::stop_token stop = {})
{
    // for_worker gives a copy for one worker's action, and with_stop hands it the token. A stop
    // requested beforehand therefore ends the search before any request is sent, as the second
    // test checks.
    const VideoSiteClient worker = client.for_worker().with_stop(std::move(stop));
    SearchQuery query{1, 20, 0, 0};
    std::vector<SearchItem> items;
    worker.search("洛天依", query, items);
    // The search's own result is ignored; only the recorded error counts, and nullopt means none.
    return worker.load_error();
}

} // namespace

TEST(SiteLoadErrors, AFailedLoadSaysWhy)
{
    struct Case
    {
        const char* name;
        std::function<void(FakeVideoSite& site)> prepare;
        std::optional<LoadError> error;
    };
    // Codes -412 and -352 count as risk control, and -352 with a message asking to sign in as
    // RiskControlSignIn. Code -400 and an error page are a plain refusal. Bodies that are not
    // JSON, never end or are cut short each get their own error.
    const Case cases[] = {
        {"answered", [](FakeVideoSite&) {}, std::nullopt},
        {"error page",
         [](FakeVideoSite& site) { site.answer_faultily(search_path, FaultyAnswer::ErrorPage); },
         LoadError::Refused},
        {"refused in the answer",
         [](FakeVideoSite& site) {
             site.answer_with(search_path, R"({"code":-400,"message":"请求错误"})");
         },
         LoadError::Refused},
        {"refused by the risk control",
         [](FakeVideoSite& site) {
             site.answer_with(search_path, R"({"code":-412,"message":"请求被拦截"})");
         },
         LoadError::RiskControl},
        {"refused by the risk control, asking to sign in",
         [](FakeVideoSite& site) {
             site.answer_with(search_path, R"({"code":-352,"message":"请先登录"})");
         },
         LoadError::RiskControlSignIn},
        {"not JSON",
         [](FakeVideoSite& site) {
             site.answer_with(search_path, "<html><body>502 Bad Gateway</body></html>",
                              "text/html");
         },
         LoadError::NotJson},
        {"endless body",
         [](FakeVideoSite& site) { site.answer_faultily(search_path, FaultyAnswer::Endless); },
         LoadError::TooLarge},
        {"cut short",
         [](FakeVideoSite& site) { site.answer_faultily(search_path, FaultyAnswer::CutShort); },
         LoadError::CutShort},
    };
    for (const Case& c : cases) {
        // A fresh site for each case keeps one case's faulty answer from reaching the next.
        SiteUnderTest s;
        c.prepare(s.site);
        EXPECT_EQ(search_error(s.client), c.error) << c.name;
    }
}

TEST(SiteLoadErrors, AClosedPortIsUnreachableAndAStoppedLoadIsStopped)
{
    // A listener in the Closed behaviour gives an address where every connection fails.
    const RawListener closed(RawListener::Behaviour::Closed);
    SiteAccount account;
    const VideoSiteClient nowhere{account, closed.url(), closed.url(), closed.url()};
    EXPECT_EQ(search_error(nowhere), LoadError::Unreachable);

    SiteUnderTest s;
    std::stop_source stop;
    // The stop is requested before the search starts.
    stop.request_stop();
    EXPECT_EQ(search_error(s.client, stop.get_token()), LoadError::Stopped);
    // Nothing was asked of the site.
    EXPECT_TRUE(s.site.requests_to(search_path).empty());
}
