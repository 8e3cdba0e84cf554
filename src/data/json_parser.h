#pragma once

#include "data/json_arena.h"
#include "data/json_node.h"

#include <cstddef>
#include <string_view>

// Error codes of a parse.
namespace json_error {
constexpr int none = 0;
constexpr int empty = -2;           // empty source text (or only blanks)
constexpr int out_of_memory = -3;   // memory exhausted while building the tree
constexpr int misplaced = -4;       // key or value out of place inside an object
constexpr int unclosed = -5;        // text ended inside an object or array
constexpr int unexpected = -6;      // unexpected character, or a token that is no valid literal
constexpr int unclosed_string = -7; // text ended inside a quoted string
} // namespace json_error

struct JsonParseOutcome
{
    int error = json_error::none;
    // Byte offset in the source where parsing ended: the end of the text after a success, else
    // the start of the character or token that failed (the end of the text when it ran out).
    std::size_t stop = 0;
    JsonNode root;
};

// Bit 0 of the options: decode \uXXXX escapes (else they keep their backslash).
constexpr int json_decode_unicode = 1;

// Parses a whole JSON text without recursion, into nodes allocated from `arena` (texts and
// literals point into a copy of the source kept in the arena). On an error the arena may hold
// partial data; the caller releases it.
JsonParseOutcome parse_json(std::string_view text, int options, JsonArena& arena);
