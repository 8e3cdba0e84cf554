/*
 * Lays out the program's folders under its run folder and creates the writable ones. It also
 * checks that a target path lies strictly below a folder, comparing path elements after lexical
 * normalisation only, so links are not followed.
 */
#include "services/app_paths.h"

#include "data/file_paths.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

AppPaths make_app_paths(const std::string& run_dir)
{
    AppPaths paths;
    paths.data_dir = run_dir + "/Data/";
    paths.config_dir = run_dir + "/Configuration/";
    paths.cover_dir = paths.data_dir + "Cover/";
    paths.barrage_dir = paths.data_dir + "Barrage/";
    paths.video_dir = paths.data_dir + "Video/";
    paths.wallpaper_dir = paths.data_dir + "Wallpaper/";
    paths.music_dir = paths.data_dir + "Music/";
    paths.icon_dir = run_dir + "/Skin/Image/Icon/";
    paths.kernel_skin_dir = run_dir + "/Skin/Kernel/";
    return paths;
}

void create_app_directories(const AppPaths& paths)
{
    // The icon and kernel skin folders are left out: only the data and configuration folders are
    // created.
    for (const std::string* dir :
         {&paths.data_dir, &paths.config_dir, &paths.cover_dir, &paths.barrage_dir,
          &paths.video_dir, &paths.wallpaper_dir, &paths.music_dir}) {
        std::error_code error;
        if (!std::filesystem::is_directory(*dir, error))
            ensure_directory(*dir);
    }
}

bool path_stays_inside(const std::string& folder, const std::string& target)
{
    const auto base = std::filesystem::path(folder).lexically_normal();
    const auto full = std::filesystem::path(target).lexically_normal();
    // A trailing "/" leaves an empty last element in the folder; compare up to it.
    auto base_end = base.end();
    if (base_end != base.begin() && std::prev(base_end)->empty())
        --base_end;
    // Folder "/a/b/" and target "/a/b/c/../d" normalise to "/a/b/" and "/a/b/d". Matching "/", "a"
    // and "b" leaves "d", so the target is inside. Target "/a/bc" mismatches at "bc" and is
    // outside.
    auto [base_at, full_at] = std::mismatch(base.begin(), base_end, full.begin(), full.end());
    if (base_at != base_end)
        return false;
    // Something must remain below the folder, and it must be a name, not the folder itself.
    return full_at != full.end() && !full_at->empty();
}
