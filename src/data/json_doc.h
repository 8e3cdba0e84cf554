#pragma once

#include "data/json_arena.h"
#include "data/json_node.h"
#include "data/json_parser.h"

#include <cstddef>
#include <string>
#include <string_view>

// One parsed JSON document, read by paths such as "data.pages[2].cid" or "data.result[8].data[0]".
//
// Paths: keys are separated by "."; "[n]" selects the n-th element of an array or the n-th member
// (in order of first insertion) of an object; a backslash before ".", "[", "]" or "\" makes it
// part of a key; the empty path is the root. A missing node reads as empty text, 0 or a count of
// 0. All text (source, paths, results) is UTF-8.
class JsonDoc
{
public:
    JsonDoc() = default;
    JsonDoc(JsonDoc&& other) noexcept;
    JsonDoc& operator=(JsonDoc&& other) noexcept;
    JsonDoc(const JsonDoc&) = delete;
    JsonDoc& operator=(const JsonDoc&) = delete;

    // Replaces the document with the parse of `text`. Bit 0 of `options` decodes \uXXXX escapes.
    // `error` receives 0 or a code of json_error (-2 to -7); `stop` the position in UTF-16 code
    // units of the source where parsing ended. A failed parse leaves an empty document.
    bool parse(std::string_view text, int options = 1, int* error = nullptr,
               std::size_t* stop = nullptr);

    // A text's text; the literal of a real, integer or boolean as written in the source; else "".
    std::string get_text(std::string_view path) const;

    // A real truncated toward zero (clamped to 32 bits), the low 32 bits of an integer, 0 or 1 for
    // a boolean, the leading number of a text; else 0.
    int get_int(std::string_view path) const;

    // Elements of an array or members of an object; else 0.
    int count(std::string_view path) const;

    // The kind of the value at the path, so a caller can tell the number 0 from the text "0";
    // null when there is none.
    JsonKind kind(std::string_view path) const;

    // Makes the node at the path null, creating missing object members on the way. The empty path
    // makes the root null.
    void set_null(std::string_view path);

    // Releases the whole tree; the document has no root.
    void clear();

private:
    const JsonNode* find(std::string_view path) const;

    JsonArena arena_;
    JsonNode root_;
    bool has_root_ = false;
};
