/*
 * Fetches a picture through the caller's WebAction, returning its bytes only when the response is
 * ok and the body passes is_picture, else empty.
 */
#include "videosite/picture_fetch.h"

#include "net/web_action.h"
#include "platform/picture_check.h"

std::string fetch_picture(const std::string& address, const WebAction& action)
{
    if (address.empty())
        return {};
    WebRequest request{address};
    WebResponse response = action.fetch(request);
    if (!response.ok() || !is_picture(response.body))
        return {};
    return std::move(response.body);
}
