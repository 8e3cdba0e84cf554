#pragma once

#include <string>
#include <string_view>

// The MD5 digest of `bytes` as 32 hexadecimal digits, upper case unless `upper` is false. With
// `short_form` only the middle 16 digits (from the 9th on) are returned. Empty if hashing fails.
std::string md5_hex(std::string_view bytes, bool upper = true, bool short_form = false);

// The upper-case MD5 digest of the file at `path`, read in parts; empty when it cannot be read.
std::string md5_file_hex(const std::string& path);
