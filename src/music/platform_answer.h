#pragma once

#include "music/music_platform.h"

#include <string>
#include <string_view>

class JsonDoc;
class WebAction;
struct WebRequest;

// Sends `request` within `action` and parses its answer into `doc`. Unreached when no answer
// came; RateLimited for status 429; ChangedShape for any other answer that is not a complete 2xx
// JSON answer; None otherwise.
PlatformFailure fetch_json(WebRequest& request, const WebAction& action, JsonDoc& doc);

// The body of a complete 2xx answer to `request`; empty otherwise.
std::string fetch_text(WebRequest& request, const WebAction& action);

// The texts at `array` + "[i]." + `field` for each element of `array`, joined by "/".
std::string joined_names(const JsonDoc& doc, const std::string& array, const std::string& field);

// The lines of `lyric` that are LRC lines (they start with "["), each ended by "\n"; a platform
// may mix in lines of its own forms.
std::string lrc_lines(std::string_view lyric);

// `text` as a JSON string, quotes included.
std::string json_quoted(std::string_view text);

// The bytes of Base64 `text`; decoding stops at the first character that is not Base64.
std::string base64_decoded(std::string_view text);

// `text` with the JSON strings it writes in single quotes rewritten in double quotes, for
// platforms whose answers are not quite JSON; double-quoted text is kept as it is.
std::string single_quotes_as_json(std::string_view text);

// "[mm:ss.xx]" for `seconds`.
std::string lrc_stamp(double seconds);

// True for a non-empty text of ASCII letters and digits only, as the platforms' song keys are.
bool is_letters_and_digits(std::string_view text);

// The decimal digits at the start of `text` (empty when it starts with none).
std::string leading_digits(std::string_view text);

// `override` (a test's or a configured address, scheme and host) when set, else `host`.
inline std::string base_of(const std::string& override, const char* host)
{
    return override.empty() ? std::string(host) : override;
}
