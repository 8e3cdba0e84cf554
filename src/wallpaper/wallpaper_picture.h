#pragma once

#include <cstddef>
#include <stop_token>
#include <string>

// The picture at `address`: the body of a transfer that completed with a 2xx status, at most
// `max_bytes` long, that decodes as a picture. Empty for anything else (an error page, a cut-off
// transfer, an empty address, a fetch ended by `stop`).
std::string fetch_wallpaper_picture(const std::string& address, std::size_t max_bytes,
                                    std::stop_token stop);
