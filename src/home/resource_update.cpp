/*
 * Updates skin files at start-up. run_resource_update fetches the update page and compares its
 * date with the one stored in Update.ini. It then scans the page's table rows with row_pattern and
 * hands the rows that name a Skin folder to update_row. update_row builds the target path, skips
 * files whose MD5 already matches and downloads the rest through fetch_verified_file. The new date
 * is stored only when no row failed.
 */
#include "home/resource_update.h"

#include "data/file_paths.h"
#include "data/md5.h"
#include "data/regex_matcher.h"
#include "data/text_helpers.h"
#include "home/home_content.h"
#include "platform/ini_file.h"
#include "services/app_paths.h"
#include "services/content_service.h"
#include "services/verified_file.h"

#include <algorithm>
#include <filesystem>

namespace {

// The pattern matches a six-cell table row with CRLF line breaks and this exact indentation. Cells
// 1, 2, 5 and 6 are used, and cell 5 accepts only word characters.
const char* const row_pattern = "<tr>\r\n      <td>(.*?)</td>\r\n      <td>(.*?)</td>\r\n"
                                "      <td>(.*?)</td>\r\n      <td>(.*?)</td>\r\n"
                                "      <td>(\\w*)</td>\r\n      <td>(.*?)</td>\r\n      </tr>";

constexpr const char* date_key = "Resources/Date";

std::string settings_path(const std::string& run_dir)
{
    return run_dir + "/Configuration/Update.ini";
}

std::string stored_date(const std::string& run_dir)
{
    return read_ini_value(settings_path(run_dir), date_key);
}

void store_date(const std::string& run_dir, const std::string& date)
{
    ensure_directory(run_dir + "/Configuration/");
    write_ini_value(settings_path(run_dir), date_key, date);
}

struct ResourceRow
{
    std::string name;
    std::string folder;
    std::string md5;
    std::string address;
};

bool needs_update(const std::string& path, const std::string& expected_md5)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return true;
    // The MD5s are compared as text, so their letter case must agree.
    return md5_file_hex(path) != expected_md5;
}

// Brings one skin file up to date; false when it could not be.
bool update_row(const ContentService& service, const ResourceRow& row, const std::string& run_dir,
                const std::function<void(const std::string&)>& show_status)
{
    // The page writes paths with backslashes, and both cells may hold them.
    std::string path = run_dir + row.folder + row.name;
    // The replacement starts after run_dir, so only the row's folder and name are changed. For
    // example, "\Skin\Image\" plus "a.png" becomes "/Skin/Image/a.png".
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(run_dir.size()), path.end(), '\\', '/');
    // A path ending in '/' comes from an empty name and would name a directory.
    if (!path_stays_inside(run_dir + "/Skin/", path) || path.ends_with('/'))
        return false;
    if (!needs_update(path, row.md5))
        return true;
    show_status("正在更新资源 " + row.name);
    // Normalizing removes "." and ".." segments, so the directory created is the file's real
    // parent.
    const std::string target = std::filesystem::path(path).lexically_normal().string();
    if (!ensure_directory(std::filesystem::path(target).parent_path().string()))
        return false;
    // Only the very file the row names may replace the old one.
    return fetch_verified_file(service, row.address, target, row.md5);
}

} // namespace

void run_resource_update(const ContentService& service,
                         const std::function<void(const std::string&)>& show_status,
                         const std::string& run_dir)
{
    // Without the page there is nothing to compare; the stored date stays for the next start.
    const auto page = service.update_page();
    if (!page)
        return;
    const std::string date = text_between(*page, "Incremental Updating:[", "]");
    if (date == stored_date(run_dir))
        return;
    RegexMatcher rows;
    // If the match fails, all_done starts false, so the stored date is left unchanged.
    bool all_done = rows.execute(row_pattern, *page);
    const int count = rows.match_count();
    for (int i = 1; i <= count; ++i) {
        show_status("正在加载资源数据 " + std::to_string(rounded_percent(i, count)) + "%");
        const ResourceRow row{rows.submatch_text(i, 1), rows.submatch_text(i, 2),
                              rows.submatch_text(i, 5), rows.submatch_text(i, 6)};
        // Rows outside Skin are neither fetched nor counted against all_done.
        if (row.folder.find("Skin") == std::string::npos)
            continue;
        // A failed row does not stop the loop; the remaining rows are still tried.
        if (!update_row(service, row, run_dir, show_status))
            all_done = false;
    }
    if (all_done)
        store_date(run_dir, date);
}
