#pragma once

#include "data/run_directory.h"

#include <optional>
#include <string>

class ContentService;

// The bytes of the picture at `address`, kept on disk in `folder` under the address's file name.
// A cached file is used as it is when no MD5 is expected or its upper-case MD5 equals
// `expected_md5`; otherwise the address (resolved by the service) is fetched. Only a complete 2xx
// answer that decodes as a picture and has the expected MD5 (when one is given; an empty one
// matches no cached file and vouches for no fetched one) replaces the cached file; anything else,
// and a name that would leave the folder, leaves it alone: the result is then the old file's
// bytes, or nothing.
std::string cached_picture(const ContentService& service, const std::string& address,
                           const std::string& folder,
                           const std::optional<std::string>& expected_md5);

// The start-up window's version picture: the service's "loginimg", cached in "Skin/Image/" and
// never fetched again once there.
std::string version_picture(const ContentService& service,
                            const std::string& run_dir = run_directory());
