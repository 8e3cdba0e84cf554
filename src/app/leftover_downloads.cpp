#include "app/leftover_downloads.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* control_extension = ".aria2";
// The engine's note of the address an unfinished file was started from.
constexpr const char* source_note_extension = ".source";

bool is_real_directory(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

// The entries of a real folder; none when it is missing or a link.
std::vector<fs::path> entries_of(const fs::path& folder)
{
    std::vector<fs::path> entries;
    if (!is_real_directory(folder))
        return entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    return entries;
}

void remove_video_temp_folders(const std::string& video_dir)
{
    for (const fs::path& video_folder : entries_of(video_dir)) {
        if (!is_real_directory(video_folder))
            continue;
        // remove_all removes a link itself and does not follow links inside the folder.
        std::error_code error;
        fs::remove_all(video_folder / "temp", error);
    }
}

void remove_unfinished_music(const std::string& music_dir)
{
    for (const fs::path& entry : entries_of(music_dir)) {
        if (entry.extension() != control_extension)
            continue;
        const fs::path music_file = fs::path(entry).replace_extension();
        std::error_code error;
        fs::remove(music_file, error);
        fs::remove(fs::path(music_file) += source_note_extension, error);
        fs::remove(entry, error);
    }
}

} // namespace

void remove_leftover_downloads(const AppPaths& paths)
{
    remove_video_temp_folders(paths.video_dir);
    remove_unfinished_music(paths.music_dir);
}
