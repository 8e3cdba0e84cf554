#pragma once

#include "data/run_directory.h"
#include "data/version.h"

#include <string>

class ContentService;

// The message box shown when no updater could be started.
inline constexpr const char* updater_missing_text =
    "无法获取更新程序，请联系管理员修复或者下载最新更新包。";
inline constexpr const char* updater_missing_title = "错误：";

// What the start routine does: open the start-up window, or hand over to the updater with the
// checksum and address it should use (both empty when the service could not be reached).
struct StartDecision
{
    bool open_start_window = false;
    std::string updater_md5;
    std::string updater_address;
};

// Compares `own_version` with the service's "version". An unreachable service also takes the
// updater's way, but without a checksum, so nothing is downloaded.
StartDecision decide_start(const ContentService& service,
                           const std::string& own_version = own_file_version());

// Hands over to the updater "UpDate" in `run_dir`: ends a running copy of that very file,
// downloads a new one from `address` (resolved by the service) when the file on disk does not
// have the upper-case MD5 `expected_md5`, and starts the file with the argument "Automatic" only
// when it has that MD5. Downloaded bytes are written only when they have it. False when there is
// no such updater to start (an empty `expected_md5` included) or it could not be started; the
// caller then shows the error box.
bool run_updater(const ContentService& service, const std::string& expected_md5,
                 const std::string& address, const std::string& run_dir = run_directory());
