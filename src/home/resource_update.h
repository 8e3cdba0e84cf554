#pragma once

#include "data/run_directory.h"

#include <functional>
#include <string>

class ContentService;

// Refreshes the skin files under run dir + "/Skin/" from the service's update list page when the
// page's update date differs from the one stored in "Configuration/Update.ini". Every listed skin
// file that is missing or has another MD5 is downloaded and written only when the transfer
// completed with a 2xx status and the bytes have the row's MD5. A row whose target would leave
// "Skin/" is not written. The new date is stored only when every listed skin file has its MD5 on
// disk afterwards, so the next start tries again; a page that cannot be fetched changes nothing.
// `show_status` receives the progress texts.
void run_resource_update(const ContentService& service,
                         const std::function<void(const std::string&)>& show_status,
                         const std::string& run_dir = run_directory());
