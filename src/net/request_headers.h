#pragma once

#include "net/web_fetch.h"

#include <string>

// Appends the default request header lines that `headers` lacks (compared without regard to
// case): Accept, Referer (the request address), Accept-Language, User-Agent and, for a POST
// Content-Type.
std::string with_default_headers(const std::string& headers, const std::string& url,
                                 HttpMethod method);

// Drops lines without ":" and writes each header name with capitals after every "-"
// ("user-agent: x" becomes "User-Agent: x"); lines stay separated by "\r\n".
std::string normalise_header_names(const std::string& headers);
