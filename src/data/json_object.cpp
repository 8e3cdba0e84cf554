#include "data/json_object.h"

#include "data/json_text.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace {

constexpr std::uint32_t first_bucket_count = 11;
constexpr std::uint32_t first_member_capacity = 4;

std::uint32_t growth_threshold(std::uint32_t bucket_count)
{
    return static_cast<std::uint32_t>(std::uint64_t(bucket_count) * 3 / 4);
}

// Sets the bucket count together with its reciprocal for bucket_of.
void set_bucket_count(JsonObject& table, std::uint32_t bucket_count)
{
    table.bucket_count = bucket_count;
    table.bucket_reciprocal = UINT64_MAX / bucket_count + 1;
}

// (hash with its top bit cleared) % bucket count. A division would cost as much as the rest of a
// lookup, so the remainder comes from the precomputed reciprocal (exact for 32-bit operands:
// Lemire, Kaser and Kurz, "Faster remainder by direct computation").
std::uint32_t bucket_of(std::uint32_t hash, const JsonObject& table)
{
    const std::uint64_t fraction = table.bucket_reciprocal * (hash & 0x7fffffffu);
    return static_cast<std::uint32_t>(
        (static_cast<unsigned __int128>(fraction) * table.bucket_count) >> 64);
}

bool same_key(const JsonMember& member, std::string_view key)
{
    return std::string_view(member.key, member.key_size) == key;
}

// Links every member into a fresh bucket array, each at the head of its chain.
void chain_members(JsonObject& table, std::uint32_t count, std::uint32_t bucket_count,
                   JsonArena& arena)
{
    table.buckets = arena.allocate<std::uint32_t>(bucket_count);
    set_bucket_count(table, bucket_count);
    std::fill_n(table.buckets, bucket_count, no_member);
    for (std::uint32_t i = 0; i < count; ++i) {
        const JsonMember& member = table.members[i];
        const std::uint32_t hash = json_key_hash(std::string_view(member.key, member.key_size));
        std::uint32_t& head = table.buckets[bucket_of(hash, table)];
        table.members[i].next = head;
        head = i;
    }
}

// Writes a member whose key is known to be new at position `index` and links it at the head of
// its chain.
void link_member(JsonObject& table, std::uint32_t index, const JsonPendingMember& pending)
{
    std::uint32_t& head = table.buckets[bucket_of(pending.hash, table)];
    JsonMember& member = table.members[index];
    member.key = pending.key;
    member.key_size = pending.key_size;
    member.value = pending.value;
    member.next = head;
    head = index;
}

// Inserts the members in order, a repeated key replacing the earlier value. Returns the number of
// distinct keys, or nothing when the chains grow so long (keys made to share one hash) that the
// walks would turn quadratic.
std::optional<std::uint32_t> insert_members(JsonObject& table, const JsonPendingMember* members,
                                            std::uint32_t count)
{
    std::uint64_t steps_left = 16 * std::uint64_t(count) + 1024;
    std::uint32_t unique = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const JsonPendingMember& pending = members[i];
        const std::string_view key(pending.key, pending.key_size);
        std::uint32_t walk = table.buckets[bucket_of(pending.hash, table)];
        while (walk != no_member && !same_key(table.members[walk], key)) {
            if (steps_left-- == 0)
                return std::nullopt;
            walk = table.members[walk].next;
        }
        if (walk != no_member)
            table.members[walk].value = pending.value;
        else
            link_member(table, unique++, pending);
    }
    return unique;
}

// The members in order of first occurrence, each with the value of its key's last occurrence,
// found by sorting instead of hashing.
std::vector<JsonPendingMember> merge_repeated_keys(const JsonPendingMember* members,
                                                   std::uint32_t count)
{
    const auto key_of = [&](std::uint32_t i) {
        return std::string_view(members[i].key, members[i].key_size);
    };
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return key_of(a) < key_of(b); });
    std::vector<std::uint32_t> last_of(count, no_member);
    for (std::size_t start = 0; start < order.size();) {
        std::size_t end = start + 1;
        while (end < order.size() && key_of(order[end]) == key_of(order[start]))
            ++end;
        last_of[order[start]] = order[end - 1];
        start = end;
    }
    std::vector<JsonPendingMember> merged;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (last_of[i] == no_member)
            continue;
        merged.push_back(members[i]);
        merged.back().value = members[last_of[i]].value;
    }
    return merged;
}

} // namespace

std::uint32_t json_key_hash(std::string_view key)
{
    // Taking the bytes from last to first with hash * 31 + byte equals the sum of byte[i] * 31^i
    // over the bytes in order, which can be computed while decoding the UTF-8 forwards. An ASCII
    // character is the bytes (c, 0), so four ASCII characters in a row take one step of the power.
    constexpr std::uint32_t one_char = 31 * 31;
    constexpr std::uint32_t two_chars = one_char * one_char;
    constexpr std::uint32_t three_chars = two_chars * one_char;
    constexpr std::uint32_t four_chars = two_chars * two_chars;
    std::uint32_t hash = 0;
    std::uint32_t power = 1;
    const auto* bytes = reinterpret_cast<const unsigned char*>(key.data());
    const auto* const end = bytes + key.size();
    while (bytes < end) {
        if (end - bytes >= 4 && ((bytes[0] | bytes[1] | bytes[2] | bytes[3]) & 0x80) == 0) {
            hash += power * (bytes[0] + bytes[1] * one_char + bytes[2] * two_chars +
                             bytes[3] * three_chars);
            power *= four_chars;
            bytes += 4;
            continue;
        }
        if (*bytes < 0x80) {
            hash += *bytes++ * power;
            power *= one_char;
            continue;
        }
        const Utf8Step step = read_utf8(bytes, static_cast<std::size_t>(end - bytes));
        bytes += step.length;
        const auto add_unit = [&](std::uint32_t unit) {
            hash += (unit & 0xff) * power;
            power *= 31;
            hash += (unit >> 8) * power;
            power *= 31;
        };
        if (step.code_point >= 0x10000) {
            add_unit(0xd800 + ((step.code_point - 0x10000) >> 10));
            add_unit(0xdc00 + ((step.code_point - 0x10000) & 0x3ff));
        } else {
            add_unit(step.code_point);
        }
    }
    return hash;
}

std::uint32_t json_bucket_count_for(std::uint32_t count)
{
    std::uint32_t bucket_count = first_bucket_count;
    while (growth_threshold(bucket_count) < count)
        bucket_count = bucket_count * 2 + 1;
    return bucket_count;
}

JsonNode* find_member(const JsonNode& object, std::string_view key, std::uint32_t hash)
{
    const JsonObject* table = object.object;
    if (table == nullptr)
        return nullptr;
    std::uint32_t i = table->buckets[bucket_of(hash, *table)];
    while (i != no_member) {
        JsonMember& member = table->members[i];
        if (same_key(member, key))
            return &member.value;
        i = member.next;
    }
    return nullptr;
}

JsonNode make_object(const JsonPendingMember* members, std::uint32_t count, JsonArena& arena)
{
    JsonNode node;
    node.kind = JsonKind::object;
    if (count == 0)
        return node;
    // Header, buckets and members are allocated back to back so a lookup stays in nearby memory.
    auto* table = new (arena.allocate<JsonObject>(1)) JsonObject;
    set_bucket_count(*table, json_bucket_count_for(count));
    table->buckets = arena.allocate<std::uint32_t>(table->bucket_count);
    table->members = arena.allocate<JsonMember>(count);
    table->capacity = count;
    std::fill_n(table->buckets, table->bucket_count, no_member);
    node.object = table;

    std::optional<std::uint32_t> unique = insert_members(*table, members, count);
    if (!unique) {
        const std::vector<JsonPendingMember> merged = merge_repeated_keys(members, count);
        std::fill_n(table->buckets, table->bucket_count, no_member);
        for (std::uint32_t i = 0; i < merged.size(); ++i)
            link_member(*table, i, merged[i]);
        unique = static_cast<std::uint32_t>(merged.size());
    }
    node.size = *unique;
    if (json_bucket_count_for(node.size) != table->bucket_count)
        chain_members(*table, node.size, json_bucket_count_for(node.size), arena);
    return node;
}

JsonNode& add_member(JsonNode& object, std::string_view key, std::uint32_t hash, JsonArena& arena)
{
    if (object.object == nullptr) {
        object.object = new (arena.allocate<JsonObject>(1)) JsonObject;
        chain_members(*object.object, 0, first_bucket_count, arena);
    }
    JsonObject& table = *object.object;
    const std::uint32_t count = object.size;
    if (count >= growth_threshold(table.bucket_count))
        chain_members(table, count, table.bucket_count * 2 + 1, arena);
    if (count == table.capacity) {
        const std::uint32_t capacity = std::max(first_member_capacity, table.capacity * 2);
        JsonMember* members = arena.allocate<JsonMember>(capacity);
        std::copy_n(table.members, count, members);
        table.members = members;
        table.capacity = capacity;
    }
    char* key_copy = arena.allocate<char>(key.size());
    std::copy(key.begin(), key.end(), key_copy);

    std::uint32_t& head = table.buckets[bucket_of(hash, table)];
    JsonMember& member = table.members[count];
    member = JsonMember{};
    member.key = key_copy;
    member.key_size = static_cast<std::uint32_t>(key.size());
    member.next = head;
    head = count;
    object.size = count + 1;
    return member.value;
}
