/*
 * Names each wallpaper copy after an MD5 of the picture's bytes plus a known extension, and writes
 * it only when no file of that name exists. It then deletes every other file in the folder that
 * starts with the copy prefix.
 */
#include "platform/wallpaper_copy.h"

#include "data/file_paths.h"
#include "data/md5.h"
#include "platform/picture_check.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr const char* copy_prefix = "wallpaper-";

void remove_other_copies(const fs::path& folder, const std::string& kept)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name != kept && name.rfind(copy_prefix, 0) == 0)
            fs::remove(entry.path(), error);
    }
}

} // namespace

std::string picture_extension(const std::string& path)
{
    std::string extension = fs::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Matching happens after lower-casing, so "Photo.JPEG" gives ".jpeg"; an unknown or missing
    // extension such as ".tiff" gives ".jpg".
    for (const char* known : {".jpg", ".jpeg", ".png", ".bmp", ".gif", ".webp"}) {
        if (extension == known)
            return extension;
    }
    return ".jpg";
}

std::string make_wallpaper_copy(const std::string& path, const std::string& folder)
{
    const std::string picture = read_file(path).value_or("");
    if (!is_picture(picture) || !ensure_directory(folder))
        return {};
    const std::string name = copy_prefix + md5_hex(picture, false, true) + picture_extension(path);
    const fs::path copy = fs::path(folder) / name;
    std::error_code error;
    // The same bytes always give the same name, so an existing file is reused without being
    // rewritten.
    if (!fs::exists(copy, error) && !write_file(copy.string(), picture))
        return {};
    remove_other_copies(folder, name);
    return copy.string();
}
