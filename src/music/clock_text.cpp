/*
 * Formats seconds as the player's clock; negative and NaN inputs count as zero.
 */
#include "music/clock_text.h"

#include <cstdio>

std::string clock_text(double seconds)
{
    const long long whole = seconds > 0.0 ? static_cast<long long>(seconds) : 0;
    const long long hours = (whole / 3600) % 24;
    const long long minutes = (whole / 60) % 60;
    char text[32];
    // For example 90061 s has 25 whole hours, shown as 1, so the text is "01:01:01".
    if (hours > 0)
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, whole % 60);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, whole % 60);
    return text;
}
