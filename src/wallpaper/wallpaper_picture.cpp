/*
 * Fetches wallpaper pictures from the web within a byte limit and a stop token, either into memory
 * or straight into a file, and rejects bodies that are not pictures. The in-memory picture fetch
 * builds on the byte fetch. The file fetch deletes what it wrote when the file is not a picture.
 */
#include "wallpaper/wallpaper_picture.h"

#include "data/file_paths.h"
#include "net/web_fetch.h"
#include "platform/picture_check.h"

#include <filesystem>

std::string fetch_wallpaper_bytes(const std::string& address, std::size_t max_bytes,
                                  std::stop_token stop)
{
    if (address.empty())
        return {};
    WebRequest request{address};
    request.max_bytes = max_bytes;
    request.stop = std::move(stop);
    WebResponse response = web_fetch(request);
    return response.ok() ? std::move(response.body) : std::string();
}

std::string fetch_wallpaper_picture(const std::string& address, std::size_t max_bytes,
                                    std::stop_token stop)
{
    std::string body = fetch_wallpaper_bytes(address, max_bytes, std::move(stop));
    return is_picture(body) ? body : std::string();
}

bool fetch_wallpaper_file(const std::string& address, const std::string& target,
                          std::stop_token stop)
{
    if (address.empty())
        return false;
    WebRequest request{address};
    request.max_bytes = wallpaper_byte_limit;
    request.stop = std::move(stop);
    request.destination_file = target;
    if (!web_fetch(request).ok())
        return false;
    if (is_picture_file(target))
        return true;
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing; the result is false either
    // way.
    std::filesystem::remove(target, ignored);
    return false;
}

std::string wallpaper_file(const std::string& folder, const Wallpaper& wallpaper)
{
    // The folder is joined without a separator, so it must already end in one.
    return folder + single_segment_name(file_name_of(wallpaper.url, true));
}
