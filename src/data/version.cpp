/*
 * Compares dotted version texts: each text is cut into fields at every point, and the first field
 * that differs decides. The program's own version is the text compiled in as TARNEL_VERSION.
 */
#include "data/version.h"

#include <vector>

namespace {

std::vector<std::string> split_at_points(const std::string& text)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto point = text.find('.', start);
        // When no point is left, point minus start wraps to a huge count and substr takes the
        // rest. So "1..2" gives "1", "", "2", and an empty text gives one empty field.
        parts.push_back(text.substr(start, point - start));
        if (point == std::string::npos)
            return parts;
        start = point + 1;
    }
}

} // namespace

std::string own_file_version()
{
    return TARNEL_VERSION;
}

bool version_at_least(const std::string& mine, const std::string& latest)
{
    const auto mine_parts = split_at_points(mine);
    const auto latest_parts = split_at_points(latest);
    if (mine_parts.size() != 4 || latest_parts.size() != 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (mine_parts[i] != latest_parts[i])
            return mine_parts[i] > latest_parts[i];
    }
    return true;
}
