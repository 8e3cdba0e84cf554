#include "videosite/picture_fetch.h"

#include "net/web_fetch.h"
#include "platform/picture_check.h"

std::string fetch_picture(const std::string& address, std::stop_token stop)
{
    if (address.empty())
        return {};
    WebRequest request{address};
    request.stop = std::move(stop);
    WebResponse response = web_fetch(request);
    if (!response.ok() || !is_picture(response.body))
        return {};
    return std::move(response.body);
}
