#pragma once

#include <string>

class ContentService;

// The web address a home entry opens. An address without a scheme is relative to the content
// service's base; only an http or https address is kept. Anything else (file:, smb:, a relative
// address on a file:// base) gives empty text, which opens nothing.
std::string home_link(const ContentService& service, const std::string& address);
