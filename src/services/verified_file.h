#pragma once

#include <string>

class ContentService;

// Fetches `address` through the content service (within file_byte_limit, written to the disk as it
// arrives) and puts it at `path` only when it arrived whole and its upper-case MD5 is
// `expected_md5`; true when it was put there. Anything else leaves `path` as it was and nothing
// beside it.
bool fetch_verified_file(const ContentService& service, const std::string& address,
                         const std::string& path, const std::string& expected_md5);
