#pragma once

#include <string>

// The SRT text of one of the site's subtitle files (JSON: body[] of "from" and "to" in seconds and
// "content"), its entries numbered from 1 in the file's order; empty when the file holds none.
std::string srt_of_subtitle(const std::string& subtitle_file);

// A time in SRT form, "hh:mm:ss,mmm", rounded to the millisecond.
std::string srt_time(double seconds);
