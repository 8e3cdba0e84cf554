#pragma once

#include "data/run_directory.h"

#include <functional>
#include <string>

class ContentService;

// Refreshes the skin files under run dir + "/Skin/" from the service's update list page when the
// page's update date differs from the one stored in "Configuration/Update.ini". Every listed skin
// file that is missing or has another MD5 is downloaded. A row whose target would leave "Skin/",
// or whose download fails or comes back empty, is not written; the new date is stored only when
// every row succeeded, so the next start tries again. `show_status` receives the progress texts.
void run_resource_update(const ContentService& service,
                         const std::function<void(const std::string&)>& show_status,
                         const std::string& run_dir = run_directory());
