#pragma once

#include <cstddef>
#include <stop_token>
#include <string>

// The body at `address` of a transfer that completed with a 2xx status, at most `max_bytes` long.
// Empty for anything else (a failed or cut-off transfer, an empty address, a fetch ended by
// `stop`).
std::string fetch_wallpaper_bytes(const std::string& address, std::size_t max_bytes,
                                  std::stop_token stop);

// The same, and only when the body decodes as a picture (not an error page).
std::string fetch_wallpaper_picture(const std::string& address, std::size_t max_bytes,
                                    std::stop_token stop);
