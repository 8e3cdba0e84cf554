#pragma once

#include <string>
#include <string_view>

// A timestamp as display text. Ten digits are whole seconds, shown as the UTC+8 wall time
// "yyyy-MM-dd HH:mm:ss" whatever the computer's zone; any other number of digits is
// milliseconds, shown in the computer's zone as year-month-day HH:mm:ss with month and day
// without a leading zero ("2021-2-5 10:20:30"). Empty text for an empty or non-numeric value.
std::string unix_time_text(std::string_view timestamp);

// Seconds as minutes and seconds, two digits each at least ("00:05", "01:05", "62:05").
std::string duration_text(long long seconds);

// The text strictly between the first `left` at or after the 1-based `start` and the next
// `right` after it; empty when either marker is missing. "#引号" in a marker stands for a double
// quote. `ignore_case` compares ASCII letters without regard to case.
std::string text_between(std::string_view source, std::string_view left, std::string_view right,
                         long long start = 1, bool ignore_case = false);

// The text with every "#引号" replaced by a double quote, so that markers and patterns holding
// quotes can be written without escaping.
std::string translate_quote_marker(std::string_view text);

// An address or path without the "/" characters at its end ("http://a/b//" gives "http://a/b").
std::string without_trailing_slashes(std::string_view text);

// Standard Base64 with "=" padding and no line breaks.
std::string base64_encode(std::string_view bytes);

// Two hexadecimal digits for each byte, upper case when `upper` is set.
std::string hex_text(std::string_view bytes, bool upper = false);

// The text with each of ? / \ < > * | : and the double quote replaced by its full-width form.
std::string full_width_file_name(std::string_view text);

// The text with what a file name cannot hold replaced by "_", one "_" per character: "/", "\",
// NUL and the other control characters, the bidirectional overrides and isolates, and each byte
// of broken UTF-8. Everything else stays as it is: letters of every script, blanks, punctuation
// (full-width too) and emoji.
std::string safe_file_name(std::string_view text);
