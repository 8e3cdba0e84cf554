#pragma once

#include <string>

// A counter as shown on the video pages: the number up to 10000, above that in units of 10 000
// rounded to two decimals without trailing zeros and followed by "万" (123456 gives "12.35万").
std::string count_text(long long count);
