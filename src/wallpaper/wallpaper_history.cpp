/*
 * Keeps the last wallpapers set as picture copies in one folder, ordered by file write time rather
 * than by any index. remember writes or refreshes a copy and trims the oldest; copies and forget
 * read and remove under the same mutex.
 */
#include "wallpaper/wallpaper_history.h"

#include "data/file_paths.h"
#include "data/md5.h"
#include "platform/picture_check.h"
#include "platform/wallpaper_copy.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

WallpaperHistory::WallpaperHistory(std::string folder, int kept)
    : folder_(std::move(folder)), kept_(kept)
{}

std::vector<std::string> WallpaperHistory::copies_locked() const
{
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code error;
    // The error_code overloads make a missing folder give an empty list instead of throwing.
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        if (entry.is_regular_file(error))
            found.emplace_back(entry.last_write_time(error), entry.path().string());
    }
    // The pairs sort by write time, then by path.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [time, path] : found)
        paths.push_back(std::move(path));
    return paths;
}

bool WallpaperHistory::remember(const std::string& path)
{
    const std::string picture = read_file(path).value_or("");
    // The file is read and checked before the lock is taken.
    if (!is_picture(picture) || !ensure_directory(folder_))
        return false;
    const std::lock_guard hold(lock_);
    const std::vector<std::string> earlier = copies_locked();
    const fs::path copy =
        fs::path(folder_) / (md5_hex(picture, false, true) + picture_extension(path));
    std::error_code error;
    if (!fs::exists(copy, error) && !write_file(copy.string(), picture))
        return false;
    // Newest by its time: after every other copy, even within one tick of the file clock.
    fs::file_time_type newest = fs::file_time_type::clock::now();
    if (!earlier.empty())
        newest = std::max(newest, fs::last_write_time(earlier.back(), error) +
                                      std::chrono::milliseconds(1));
    fs::last_write_time(copy, newest, error);
    std::vector<std::string> all = copies_locked();
    // With kept 10 and 12 copies, the two oldest (i = 0 and 1) are removed.
    for (std::size_t i = 0; i + static_cast<std::size_t>(kept_) < all.size(); ++i)
        fs::remove(all[i], error);
    return true;
}

std::vector<std::string> WallpaperHistory::copies() const
{
    const std::lock_guard hold(lock_);
    return copies_locked();
}

void WallpaperHistory::forget(const std::string& copy)
{
    const std::lock_guard hold(lock_);
    std::error_code error;
    fs::remove(copy, error);
}
