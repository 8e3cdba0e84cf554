#include "videosite/picture_fetch.h"

#include "net/web_fetch.h"
#include "platform/picture_check.h"

std::string fetch_picture(const std::string& address)
{
    if (address.empty())
        return {};
    WebRequest request{address};
    WebResponse response = web_fetch(request);
    if (!response.ok() || !is_picture(response.body))
        return {};
    return std::move(response.body);
}
