/*
 * Gives each request of a user action the action's deadline and stop, sends it through web_fetch,
 * and keeps in state that every copy shares whether a request was unreached and which failure came
 * first.
 */
#include "net/web_action.h"

#include <algorithm>
#include <utility>

WebFailure failure_of(const WebResponse& response)
{
    if (response.ok())
        return WebFailure::None;
    if (response.unreached)
        return WebFailure::Unreachable;
    if (response.stopped)
        return WebFailure::Stopped;
    if (response.too_large)
        return WebFailure::TooLarge;
    return response.complete ? WebFailure::Refused : WebFailure::CutShort;
}

WebAction WebAction::within(std::chrono::milliseconds time_limit)
{
    WebAction action;
    action.deadline_ = WebClock::now() + time_limit;
    return action;
}

WebAction WebAction::with_stop(std::stop_token stop) const
{
    WebAction copy = *this;
    copy.stop_ = std::move(stop);
    return copy;
}

WebResponse WebAction::fetch(WebRequest& request, WebTransport transport) const
{
    // The sooner deadline wins; a default action's no_deadline leaves the request's own deadline
    // unchanged.
    request.deadline = std::min(request.deadline, deadline_);
    request.stop = stop_;
    WebResponse response = web_fetch(request, transport);
    if (response.unreached)
        *unreached_ = true;
    // Only the first failure is kept: later requests of the action often fail because of it.
    WebFailure none = WebFailure::None;
    // compare_exchange_strong stores only while the record still holds None, so a later or
    // concurrent request never replaces it; an ok response stores None, which changes nothing.
    first_failure_->compare_exchange_strong(none, failure_of(response));
    return response;
}
