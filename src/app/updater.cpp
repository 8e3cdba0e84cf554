/*
 * Decides at start whether this build is current and, if it is not, starts the updater.
 * decide_start reads the service's version value. Empty text leaves the decision at its defaults,
 * and a version at least as new asks for the start window. Otherwise it collects the updater's
 * expected MD5 and address. run_updater first ends any running updater, reuses the file on disk
 * only when its MD5 matches, downloads it otherwise, and starts it detached with "Automatic" only
 * when the digest matches afterwards.
 */
#include "app/updater.h"

#include "data/md5.h"
#include "platform/process_control.h"
#include "services/content_service.h"
#include "services/verified_file.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

const std::string updater_name = "UpDate";

bool has_digest(const std::string& path, const std::string& expected_md5)
{
    // The check is an exact string comparison, so letter case in the expected digest matters.
    return md5_file_hex(path) == expected_md5;
}

// Downloads the updater and puts it in place only when it is exactly the expected file.
void download_updater(const ContentService& service, const std::string& expected_md5,
                      const std::string& address, const std::string& path)
{
    if (!fetch_verified_file(service, address, path, expected_md5))
        return;
    std::error_code ignored;
    // The permissions are rwxr-xr-x, so the file can be started; a failure here is ignored.
    fs::permissions(path,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    ignored);
}

} // namespace

StartDecision decide_start(const ContentService& service, const std::string& own_version)
{
    StartDecision decision;
    const std::string latest = service.value("version");
    if (latest.empty())
        return decision;
    if (version_at_least(own_version, latest)) {
        decision.open_start_window = true;
        return decision;
    }
    decision.updater_md5 = service.call("Get_Update", "");
    decision.updater_address = service.value("updateurl");
    return decision;
}

bool run_updater(const ContentService& service, const std::string& expected_md5,
                 const std::string& address, const std::string& run_dir)
{
    const std::string path = run_dir + "/" + updater_name;
    // Any running updater is ended before its file is checked or replaced.
    end_processes_running(path);
    // Without an expected digest nothing vouches for a file on disk, so none is started.
    if (expected_md5.empty())
        return false;
    if (!has_digest(path, expected_md5))
        download_updater(service, expected_md5, address, path);
    // The digest is checked again after the download, so a failed or wrong fetch starts nothing.
    return has_digest(path, expected_md5) && start_detached(path, {"Automatic"}, run_dir);
}
