#pragma once

#include <stop_token>
#include <string>

// The picture at `address`: the body of a transfer that completed with a 2xx status and decodes
// as a picture. Empty for anything else (an error page, a cut-off transfer, an empty address, a
// fetch ended by `stop`).
std::string fetch_picture(const std::string& address, std::stop_token stop = {});
