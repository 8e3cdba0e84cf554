/*
 * Implements JsonDoc on top of the arena-backed parser. parse fills the arena and the root;
 * readers walk a path from the root one JsonPathReader step at a time; set_null walks the same way
 * but adds missing object members. A key step goes through the object's hash table via
 * json_key_hash and find_member, while an index step picks by position. The root node sits in the
 * document itself, and every other node, member table and text lives in the arena, so clear and a
 * failed parse release them all at once.
 */
#include "data/json_doc.h"

#include "data/json_literal.h"
#include "data/json_object.h"
#include "data/json_path.h"
#include "data/json_text.h"

#include <new>
#include <utility>

namespace {

// An object with no members: its union holds a null pointer, which find_member reads as "no match"
// and add_member as "create the table first".
JsonNode empty_object()
{
    JsonNode node;
    node.kind = JsonKind::object;
    return node;
}

// The element of an array or the member of an object (in insertion order) at `index`.
JsonNode* child_at(const JsonNode& node, std::int32_t index)
{
    // A text or literal node also has a size, so it is the kind tests below, not this bound, that
    // make a scalar yield nullptr.
    if (index < 0 || static_cast<std::uint32_t>(index) >= node.size)
        return nullptr;
    if (node.kind == JsonKind::array)
        return &node.elements[index];
    if (node.kind == JsonKind::object)
        return &node.object->members[index].value;
    return nullptr;
}

// Only objects have keys; a key step on an array or a scalar ends the walk with nullptr.
JsonNode* member_named(const JsonNode& node, std::string_view key)
{
    if (node.kind != JsonKind::object)
        return nullptr;
    return find_member(node, key, json_key_hash(key));
}

} // namespace

JsonDoc::JsonDoc(JsonDoc&& other) noexcept
    : arena_(std::move(other.arena_)), root_(std::exchange(other.root_, JsonNode{})),
      has_root_(std::exchange(other.has_root_, false))
{}

JsonDoc& JsonDoc::operator=(JsonDoc&& other) noexcept
{
    if (this != &other) {
        arena_ = std::move(other.arena_);
        root_ = std::exchange(other.root_, JsonNode{});
        has_root_ = std::exchange(other.has_root_, false);
    }
    return *this;
}

bool JsonDoc::parse(std::string_view text, int options, int* error, std::size_t* stop)
{
    // Clearing first frees the previous tree, so no node of the old document outlives a new parse.
    clear();
    const JsonParseOutcome outcome = parse_json(text, options, arena_);
    if (outcome.error == json_error::none) {
        root_ = outcome.root;
    } else {
        // Whatever the parser put in the arena before failing is freed; the root becomes an empty
        // object and has_root_ stays true, so every non-empty path reads as missing.
        arena_.release();
        root_ = empty_object();
    }
    has_root_ = true;
    if (error != nullptr)
        *error = outcome.error;
    // outcome.stop counts bytes, while the caller gets the same point in UTF-16 units: a stop
    // right after "é" (two bytes) is reported as 1.
    if (stop != nullptr)
        *stop = utf16_length(text.substr(0, outcome.stop));
    return outcome.error == json_error::none;
}

const JsonNode* JsonDoc::find(std::string_view path) const
{
    if (!has_root_)
        return nullptr;
    const JsonNode* node = &root_;
    JsonPathReader reader(path);
    // Each step replaces node with the child it names, and the first missing step stops the loop,
    // so "a.b" returns nullptr when "a" is a number.
    while (node != nullptr && reader.next())
        node =
            reader.is_index() ? child_at(*node, reader.index()) : member_named(*node, reader.key());
    return node;
}

std::string JsonDoc::get_text(std::string_view path) const
{
    const JsonNode* node = find(path);
    if (node == nullptr)
        return {};
    switch (node->kind) {
    case JsonKind::real:
    case JsonKind::integer:
    case JsonKind::boolean:
    case JsonKind::text:
        return std::string(node->chars, node->size);
    default:
        return {};
    }
}

int JsonDoc::get_int(std::string_view path) const
{
    const JsonNode* node = find(path);
    if (node == nullptr)
        return 0;
    const std::string_view chars(node->chars, node->kind == JsonKind::null ? 0 : node->size);
    switch (node->kind) {
    case JsonKind::real:
        return truncate_to_int(real_value(chars));
    case JsonKind::integer:
        // The saturated 64-bit value is cut to its low 32 bits, so 4294967297 reads as 1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(integer_value(chars)));
    case JsonKind::boolean:
        return chars == "true" ? 1 : 0;
    case JsonKind::text:
        return leading_int(chars);
    default:
        return 0;
    }
}

JsonKind JsonDoc::kind(std::string_view path) const
{
    const JsonNode* node = find(path);
    return node == nullptr ? JsonKind::null : node->kind;
}

int JsonDoc::count(std::string_view path) const
{
    const JsonNode* node = find(path);
    if (node == nullptr || (node->kind != JsonKind::array && node->kind != JsonKind::object))
        return 0;
    return static_cast<int>(node->size);
}

void JsonDoc::set_null(std::string_view path)
{
    // A document that was never parsed, or was cleared, starts from an empty object, so the whole
    // path can be built from nothing.
    if (!has_root_) {
        root_ = empty_object();
        has_root_ = true;
    }
    JsonNode* node = &root_;
    JsonPathReader reader(path);
    try {
        while (reader.next()) {
            if (reader.is_index()) {
                // An index step never creates anything: an out-of-range index, or an index on a
                // scalar, ends the call.
                node = child_at(*node, reader.index());
            } else if (node->kind == JsonKind::object) {
                const std::uint32_t hash = json_key_hash(reader.key());
                JsonNode* member = find_member(*node, reader.key(), hash);
                if (member == nullptr) {
                    // The new member becomes an empty object at once so that the next key step can
                    // descend into it; a member made for the last step is then overwritten with
                    // null.
                    member = &add_member(*node, reader.key(), hash, arena_);
                    *member = empty_object();
                }
                node = member;
            } else {
                // A key step on an array or a scalar ends the call, but members added by earlier
                // steps remain.
                node = nullptr;
            }
            if (node == nullptr)
                return;
        }
    } catch (const std::bad_alloc&) {
        // The tree is left as it was before the member that could not be added.
        return;
    }
    *node = JsonNode{};
}

void JsonDoc::clear()
{
    arena_.release();
    root_ = JsonNode{};
    has_root_ = false;
}
