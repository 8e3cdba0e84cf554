#pragma once

#include "data/json_arena.h"
#include "data/json_node.h"

#include <cstdint>
#include <string_view>

// Hash of a member key: over the bytes of the key's UTF-16 (little-endian) form taken from the last
// byte to the first, hash = hash * 31 + byte with 32-bit wrap-around. A byte of `key` that starts
// no valid UTF-8 sequence stands for U+FFFD.
std::uint32_t json_key_hash(std::string_view key);

// Bucket count of a member table holding `count` members. A table starts with 11 buckets and grows
// to 2n + 1 buckets when a new key arrives while its member count has reached 3/4 of n.
std::uint32_t json_bucket_count_for(std::uint32_t count);

// The value of the member with this key, or nullptr. `object` must be an object node.
JsonNode* find_member(const JsonNode& object, std::string_view key, std::uint32_t hash);

// A member read by the parser while its object is still open.
struct JsonPendingMember
{
    const char* key = nullptr;
    std::uint32_t key_size = 0;
    std::uint32_t hash = 0;
    JsonNode value;
};

// Builds an object node from members in source order. A key that occurs again replaces the earlier
// value and keeps the earlier place.
JsonNode make_object(const JsonPendingMember* members, std::uint32_t count, JsonArena& arena);

// Appends a new member (the key must not be present yet) and returns its value, a null node. The
// key is copied into the arena.
JsonNode& add_member(JsonNode& object, std::string_view key, std::uint32_t hash, JsonArena& arena);
