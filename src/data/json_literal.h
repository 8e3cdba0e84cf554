#pragma once

#include "data/json_node.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Kind of an unquoted token: "null", "true" and "false" exactly, or a number. A number's first
// character is a sign, a digit or a point; later characters are digits with at most one point, one
// "e"/"E" and one further sign; characters at or below the blank are ignored; at least one digit.
// A number with a point, an exponent letter or a sign after the first character is a real, any
// other an integer. Nothing for a token that is no valid literal.
std::optional<JsonKind> classify_token(std::string_view token);

// Value of an integer literal as a signed 64-bit number (saturated when it does not fit).
std::int64_t integer_value(std::string_view literal);

// Value of a real literal as a double: the longest number at its start, 0 when there is none.
double real_value(std::string_view literal);

// A real truncated toward zero, clamped to the 32-bit range.
std::int32_t truncate_to_int(double value);
