#include "home/picture_cache.h"

#include "app/app_paths.h"
#include "app/content_service.h"
#include "data/file_paths.h"
#include "data/md5.h"

#include <filesystem>

std::string cached_picture(const ContentService& service, const std::string& address,
                           const std::string& folder,
                           const std::optional<std::string>& expected_md5)
{
    const std::string name = file_name_of(address, true);
    if (name.empty())
        return {};
    const std::string path = folder + sanitized_name(name);
    if (!path_stays_inside(folder, path))
        return {};
    std::error_code error;
    const bool cached = std::filesystem::is_regular_file(path, error);
    if (cached) {
        const auto bytes = read_file(path);
        if (bytes && (!expected_md5 || md5_hex(*bytes) == *expected_md5))
            return *bytes;
    } else if (!ensure_directory(folder)) {
        return {};
    }
    const std::string fetched = service.fetch(address);
    if (!fetched.empty())
        write_file(path, fetched);
    return read_file(path).value_or(std::string());
}

std::string version_picture(const ContentService& service, const std::string& run_dir)
{
    return cached_picture(service, service.value("loginimg"), run_dir + "/Skin/Image/",
                          std::nullopt);
}
