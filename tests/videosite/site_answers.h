#pragma once

#include "data/file_paths.h"
#include "data/regex_matcher.h"
#include "data/wbi_signature.h"
#include "support/fake_video_site.h"
#include "support/test_paths.h"
#include "videosite/video_site_client.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A pacing clock that moves only by the waits asked of it and by advance(), and records the
// waits, so tests of the pause and spacing after a refusal need no sleeps.
class ManualPacingClock
{
public:
    PacingClock clock() const
    {
        return {[state = state_] {
                    const std::lock_guard held(state->lock);
                    return state->now;
                },
                [state = state_](std::chrono::milliseconds time, std::stop_token) {
                    const std::lock_guard held(state->lock);
                    state->now += time;
                    state->waits.push_back(time);
                }};
    }
    void advance(std::chrono::milliseconds time)
    {
        const std::lock_guard held(state_->lock);
        state_->now += time;
    }
    std::vector<std::chrono::milliseconds> waits() const
    {
        const std::lock_guard held(state_->lock);
        return state_->waits;
    }

private:
    struct State
    {
        std::mutex lock;
        PacingClock::TimePoint now{};
        std::vector<std::chrono::milliseconds> waits;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A fake video site and a client of it with its own account record.
struct SiteUnderTest
{
    FakeVideoSite site;
    SiteAccount account;
    ManualPacingClock pacing;
    VideoSiteClient client{account,
                           site.base_url(),
                           site.base_url(),
                           site.base_url(),
                           [] { return std::time(nullptr); },
                           pacing.clock()};
};

inline std::string fixture_text(const std::string& name)
{
    return read_file(fixture_path(name)).value_or("");
}

// The answer with every number written as a string, as the site sometimes sends them.
inline std::string numbers_as_strings(const std::string& answer)
{
    RegexMatcher numbers;
    numbers.execute(R"(([:\[,]\s*)(-?\d+(?:\.\d+)?)(?=\s*[,}\]]))", answer);
    std::string result;
    std::size_t copied = 0;
    for (int n = 1; n <= numbers.match_count(); ++n) {
        int position = 0;
        const std::size_t length = numbers.match_text(n, &position).size();
        result.append(answer, copied, static_cast<std::size_t>(position) - copied);
        result += numbers.submatch_text(n, 1) + "\"" + numbers.submatch_text(n, 2) + "\"";
        copied = static_cast<std::size_t>(position) + length;
    }
    return result + answer.substr(copied);
}

// The cookie text a client sends for an account's cookies: the account's, then the web ticket
// and the site's anonymous browser ids.
inline std::string sent_cookies(const std::string& account_cookies)
{
    const std::string site_cookies =
        std::string("bili_ticket=") + fake_web_ticket + "; " + fake_browser_cookies;
    return account_cookies.empty() ? site_cookies : account_cookies + "; " + site_cookies;
}

// The value of a header the fake site received; empty when it was not sent.
inline std::string header_of(const SiteRequest& request, const std::string& name)
{
    const auto found = request.headers.find(name);
    return found == request.headers.end() ? "" : found->second;
}

// Whether a request carries "wts" and the "w_rid" signature of its other parameters under the
// keys the site publishes now.
inline bool signed_for(const FakeVideoSite& site, const SiteRequest& request)
{
    QueryParameters parameters;
    for (const auto& [name, value] : request.params) {
        if (name != "w_rid")
            parameters.emplace_back(name, value);
    }
    const auto [img_key, sub_key] = site.wbi_keys();
    const auto signature = request.params.find("w_rid");
    return request.params.count("wts") == 1 && signature != request.params.end() &&
           signature->second == wbi_signature(parameters, wbi_mixin_key(img_key, sub_key));
}
