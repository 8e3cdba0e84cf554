#pragma once

#include <cstdint>

// Kind codes of a JSON value.
enum class JsonKind : std::int32_t {
    null = 0,
    real = 1,
    integer = 2,
    boolean = 3,
    text = 4,
    array = 5,
    object = 6,
};

struct JsonObject;

// One value of a document. Texts are UTF-8. Reals, integers and booleans keep their literal exactly
// as it stood in the source ("1.50" stays "1.50"); their numeric value is read from it on demand.
// All storage lives in the document's arena.
struct JsonNode
{
    JsonKind kind = JsonKind::null;
    // Bytes of the text or literal, elements of an array, members of an object.
    std::uint32_t size = 0;
    union {
        const char* chars = nullptr; // text and literal
        JsonNode* elements;          // array
        JsonObject* object;          // object; nullptr while it has never held a member
    };
};

constexpr std::uint32_t no_member = UINT32_MAX;

// A member of an object: its key and its value, chained to the next member of the same bucket by
// index. The key's hash is not kept: it is only needed again when the table grows, and leaving it
// out keeps a member at 32 bytes.
struct JsonMember
{
    const char* key = nullptr;
    std::uint32_t key_size = 0;
    std::uint32_t next = no_member;
    JsonNode value;
};

// Member table of an object: the members in order of first insertion (so an index on an object is
// a position in `members`) and the bucket heads of the hash chains.
struct JsonObject
{
    JsonMember* members = nullptr;
    std::uint32_t* buckets = nullptr;
    std::uint64_t bucket_reciprocal = 0; // turns "% bucket_count" into two multiplications
    std::uint32_t capacity = 0;
    std::uint32_t bucket_count = 0;
};
