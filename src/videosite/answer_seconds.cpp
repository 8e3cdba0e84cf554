/*
 * Reads a seconds count from an answer's text with from_chars, which ignores the locale;
 * unparsable, negative, infinite or NaN values give 0.
 */
#include "videosite/answer_seconds.h"

#include "data/json_doc.h"

#include <algorithm>
#include <charconv>
#include <cmath>

double seconds_at(const JsonDoc& answer, const std::string& path)
{
    const std::string text = answer.get_text(path);
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    return error == std::errc() && std::isfinite(seconds) ? std::max(seconds, 0.0) : 0;
}
