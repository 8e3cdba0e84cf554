#include "net/web_action.h"

#include <algorithm>
#include <utility>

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
    request.deadline = std::min(request.deadline, deadline_);
    request.stop = stop_;
    WebResponse response = web_fetch(request, transport);
    if (response.unreached)
        *unreached_ = true;
    return response;
}
