/*
 * Writes a lyric beside its music file through a ".part" temporary that is renamed into place, and
 * removes the temporary when the write or the rename fails.
 */
#include "music/lyric_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

std::string lyric_path(const std::string& music_file)
{
    // "a/song.mp3" gives "a/song.lrc", and a name without an extension just gains ".lrc".
    return std::filesystem::path(music_file).replace_extension(".lrc").string();
}

bool write_lyric_file(const std::string& music_file, const std::string& lyric)
{
    if (lyric.empty())
        return true;
    const std::string path = lyric_path(music_file);
    const std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(lyric.data(), static_cast<std::streamsize>(lyric.size()));
        // Closing flushes, so the check after it catches failures in opening, writing and
        // flushing.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (!error)
        return true;
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return false;
}
