#pragma once

#include "wallpaper/wallpaper_catalog.h"

#include <cstddef>
#include <stop_token>
#include <string>

// The largest wallpaper picture fetched: far above any real picture, far below what would strain
// the memory of a preview.
inline constexpr std::size_t wallpaper_byte_limit = 64 * 1024 * 1024;

// The body at `address` of a transfer that completed with a 2xx status, at most `max_bytes` long.
// Empty for anything else (a failed or cut-off transfer, an empty address, a fetch ended by
// `stop`).
std::string fetch_wallpaper_bytes(const std::string& address, std::size_t max_bytes,
                                  std::stop_token stop);

// The same, and only when the body decodes as a picture (not an error page).
std::string fetch_wallpaper_picture(const std::string& address, std::size_t max_bytes,
                                    std::stop_token stop);

// Fetches the picture at `address` into the file `target` as it arrives, within
// wallpaper_byte_limit; true when the answer was ok() and the file holds a picture. Otherwise no
// file is left at `target`.
bool fetch_wallpaper_file(const std::string& address, const std::string& target,
                          std::stop_token stop);

// The file a wallpaper is downloaded to: the last segment of its address, made a safe file name,
// in `folder` (ending in "/").
std::string wallpaper_file(const std::string& folder, const Wallpaper& wallpaper);
