/*
 * Keeps home pictures on disk. cached_picture derives a file name from the address and reuses a
 * cached file when its MD5 fits. Otherwise it fetches through fetched_picture, writes only
 * accepted bytes and returns whatever the file then holds. version_picture uses it with no
 * expected MD5.
 */
#include "home/picture_cache.h"

#include "data/file_paths.h"
#include "data/md5.h"
#include "platform/picture_check.h"
#include "services/app_paths.h"
#include "services/content_service.h"

#include <filesystem>

namespace {

// The fetched bytes when they may replace a cached picture: a complete 2xx answer that decodes as
// a picture and, when an MD5 is expected, has it.
std::optional<std::string> fetched_picture(const ContentService& service,
                                           const std::string& address,
                                           const std::optional<std::string>& expected_md5)
{
    auto bytes = service.fetch(address);
    if (!bytes || !is_picture(*bytes))
        return std::nullopt;
    // An empty expected MD5 skips this comparison, so any fetched picture passes.
    if (expected_md5 && !expected_md5->empty() && md5_hex(*bytes) != *expected_md5)
        return std::nullopt;
    return bytes;
}

} // namespace

std::string cached_picture(const ContentService& service, const std::string& address,
                           const std::string& folder,
                           const std::optional<std::string>& expected_md5)
{
    const std::string name = file_name_of(address, true);
    if (name.empty())
        return {};
    const std::string path = folder + single_segment_name(name);
    // A name that would resolve outside the folder gives empty bytes, and nothing is fetched or
    // written.
    if (!path_stays_inside(folder, path))
        return {};
    std::error_code error;
    const bool cached = std::filesystem::is_regular_file(path, error);
    if (cached) {
        const auto bytes = read_file(path);
        // With no expected MD5, any readable cached file is returned as it is.
        if (bytes && (!expected_md5 || md5_hex(*bytes) == *expected_md5))
            return *bytes;
    } else if (!ensure_directory(folder)) {
        return {};
    }
    if (const auto fetched = fetched_picture(service, address, expected_md5))
        write_file(path, *fetched);
    // Reading back gives the new bytes when they were written. Otherwise it gives the old file,
    // even one that failed the MD5, or empty text when there is none.
    return read_file(path).value_or(std::string());
}

std::string version_picture(const ContentService& service, const std::string& run_dir)
{
    return cached_picture(service, service.value("loginimg"), run_dir + "/Skin/Image/",
                          std::nullopt);
}
