/*
 * Downloads into a hidden staging file beside the target, checks its MD5, then renames it onto the
 * target, and removes the staging file on any failure.
 */
#include "services/verified_file.h"

#include "data/md5.h"
#include "services/content_service.h"

#include <cstdio>
#include <filesystem>

namespace {

// The hidden file beside `path` that a download is checked in before it takes the path.
std::string staging_path(const std::string& path)
{
    const std::filesystem::path target(path);
    // "/d/a.zip" is staged as "/d/.a.zip.download", in the same folder as its target.
    return (target.parent_path() / ("." + target.filename().string() + ".download")).string();
}

} // namespace

bool fetch_verified_file(const ContentService& service, const std::string& address,
                         const std::string& path, const std::string& expected_md5)
{
    const std::string staged = staging_path(path);
    // The short-circuit order matters: the MD5 is taken only of a complete file, the comparison is
    // exact text, and the rename happens only on a match.
    const bool placed = service.fetch_to_file(address, staged) &&
                        md5_file_hex(staged) == expected_md5 &&
                        std::rename(staged.c_str(), path.c_str()) == 0;
    if (!placed) {
        std::error_code ignored;
        // Removal errors are ignored; a staging file that was never made is no failure.
        std::filesystem::remove(staged, ignored);
    }
    return placed;
}
