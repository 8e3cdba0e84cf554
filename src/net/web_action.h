#pragma once

#include "net/web_fetch.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <stop_token>

// Why a request brought no answer that counts.
enum class WebFailure {
    None,
    // No connection, no answer in time, or no time left to ask.
    Unreachable,
    // No whole answer for another reason: cut short, or an address that is not fetched.
    CutShort,
    // A whole answer whose status is not 2xx.
    Refused,
    // A body past the request's byte limit.
    TooLarge,
    Stopped,
};

// What became of a response: None for an ok() one.
WebFailure failure_of(const WebResponse& response);

// How long a user action (a parse, a search, one page of a list) may wait on the network in all,
// however many requests it makes, unless its client is set otherwise.
inline constexpr std::chrono::milliseconds default_action_time_limit = transfer_time_limit;

// The requests of one user action: they share its deadline, fixed when the action starts, and its
// stop, and the action remembers whether one of them could not reach its service, so that the
// page can say so. Copies share that record.
class WebAction
{
public:
    // Requests that belong to no action: each has only the transfer limit, and no stop.
    WebAction() = default;
    // An action that starts now and must be over within `time_limit`.
    static WebAction within(std::chrono::milliseconds time_limit);

    // The same action, whose requests also end at once when `stop` is requested.
    WebAction with_stop(std::stop_token stop) const;

    // Sends `request` with the action's deadline (or the request's own, when sooner) and stop.
    WebResponse fetch(WebRequest& request, WebTransport transport = WebTransport::Curl) const;

    // Whether one of the action's requests found its service unreachable (see
    // WebResponse::unreached).
    bool unreached() const { return unreached_->load(); }
    // Why the first of the action's requests that failed brought nothing; None while none has.
    WebFailure first_failure() const { return first_failure_->load(); }

private:
    WebClock::time_point deadline_ = no_deadline;
    std::stop_token stop_;
    std::shared_ptr<std::atomic<bool>> unreached_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<WebFailure>> first_failure_ =
        std::make_shared<std::atomic<WebFailure>>(WebFailure::None);
};
