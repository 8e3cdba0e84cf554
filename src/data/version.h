#pragma once

#include <string>

// The program's own four-part version ("1.0.2109.9"), compiled in from the project version.
std::string own_file_version();

// True when `mine` is at least `latest`. Both must have four dot-separated parts; parts are
// compared pairwise as text by byte value, so "9" counts as greater than "10".
bool version_at_least(const std::string& mine, const std::string& latest);
