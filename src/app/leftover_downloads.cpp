#include "app/leftover_downloads.h"

#include <algorithm>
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

// The entry's name up to its first dot: the stem of a stream ("123" of "123.mp4.aria2").
std::string stem_of(const fs::path& entry)
{
    const std::string name = entry.filename().string();
    return name.substr(0, name.find('.'));
}

bool same_path(const fs::path& one, const fs::path& other)
{
    return one.lexically_normal() == other.lexically_normal();
}

bool claims_stream(const std::vector<DownloadRecord>& kept, const fs::path& video_folder,
                   const std::string& stem)
{
    return std::any_of(kept.begin(), kept.end(), [&](const DownloadRecord& record) {
        return record.kind == DownloadKind::Video && record.stem == stem &&
               same_path(fs::path(record.folder), video_folder / "");
    });
}

bool claims_music(const std::vector<DownloadRecord>& kept, const fs::path& music_file)
{
    return std::any_of(kept.begin(), kept.end(), [&](const DownloadRecord& record) {
        return record.kind == DownloadKind::Music &&
               same_path(fs::path(record.folder + record.title + ".mp3"), music_file);
    });
}

void remove_unclaimed_streams(const std::string& video_dir, const std::vector<DownloadRecord>& kept)
{
    for (const fs::path& video_folder : entries_of(video_dir)) {
        if (!is_real_directory(video_folder))
            continue;
        const fs::path temp = video_folder / "temp";
        std::error_code error;
        // A link in place of temp/ goes itself; nothing it points at is touched.
        if (!is_real_directory(temp)) {
            if (fs::is_symlink(fs::symlink_status(temp, error)))
                fs::remove(temp, error);
            continue;
        }
        for (const fs::path& entry : entries_of(temp)) {
            // remove_all removes a link itself and does not follow links inside a folder.
            if (!claims_stream(kept, video_folder, stem_of(entry)))
                fs::remove_all(entry, error);
        }
        if (fs::is_empty(temp, error) && !error)
            fs::remove(temp, error);
    }
}

void remove_unclaimed_music(const std::string& music_dir, const std::vector<DownloadRecord>& kept)
{
    for (const fs::path& entry : entries_of(music_dir)) {
        if (entry.extension() != control_extension)
            continue;
        const fs::path music_file = fs::path(entry).replace_extension();
        if (claims_music(kept, music_file))
            continue;
        std::error_code error;
        fs::remove(music_file, error);
        fs::remove(fs::path(music_file) += source_note_extension, error);
        fs::remove(entry, error);
    }
}

} // namespace

void remove_leftover_downloads(const AppPaths& paths, const std::vector<DownloadRecord>& kept)
{
    remove_unclaimed_streams(paths.video_dir, kept);
    remove_unclaimed_music(paths.music_dir, kept);
}
