/*
 * Parses a JSON text into a tree of JsonNode values without recursion. parse_json copies the
 * source into the arena and hands it to a Parser, whose walk loop skips blanks and dispatches on
 * each next character. Each open container has a Frame on frames_ that records what it expects
 * next. Its elements or members wait on elements_ or members_ until close copies that slice into
 * the arena, and place then hands the finished node to the parent or makes it the root. Strings
 * are unescaped in place in the arena copy, so text nodes and keys point into it.
 */
#include "data/json_parser.h"

#include "data/json_literal.h"
#include "data/json_object.h"
#include "data/json_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <vector>

namespace {

// Initial capacity of the frame stack, so nesting up to this depth needs no reallocation; open
// doubles the capacity after that.
constexpr std::size_t first_stack_size = 1024;

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Characters that end a bare token such as a number or literal: blanks, structural characters and
// both quote kinds, since single-quoted strings are accepted too.
bool ends_token(char c)
{
    switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case ',':
    case ':':
    case '[':
    case ']':
    case '{':
    case '}':
    case '"':
    case '\'':
        return true;
    default:
        return false;
    }
}

// Marks with its top bit each byte of `word` that is zero. Only a byte above a marked one can be
// marked wrongly (by the borrow), so the lowest mark is exact.
constexpr std::uint64_t every_byte_one = 0x0101010101010101;

std::uint64_t zero_byte_marks(std::uint64_t word)
{
    constexpr std::uint64_t every_top_bit = every_byte_one << 7;
    // Example: a byte 0x00 becomes 0xFF after subtracting 1 and keeps its top bit under ~word; a
    // byte 0x80 becomes 0x7F and loses it; a byte 0x81 keeps bit 7 through the subtraction, but
    // ~word clears it.
    return (word - every_byte_one) & ~word & every_top_bit;
}

// The first closing quote or backslash at or after `scan`, or `end`. Strings make up most of a
// document, so they are scanned eight bytes at a time.
char* find_quote_or_backslash(char* scan, char* end, char quote)
{
    // The word loop needs little-endian order, so that the lowest set mark is the first matching
    // byte in memory; on other hosts the byte loop below does all the work.
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t quotes = every_byte_one * static_cast<unsigned char>(quote);
        const std::uint64_t backslashes = every_byte_one * static_cast<unsigned char>('\\');
        while (end - scan >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, scan, sizeof word);
            const std::uint64_t marks =
                zero_byte_marks(word ^ quotes) | zero_byte_marks(word ^ backslashes);
            if (marks != 0)
                return scan + std::countr_zero(marks) / 8;
            scan += 8;
        }
    }
    while (scan < end && *scan != quote && *scan != '\\')
        ++scan;
    return scan;
}

// Walks the text once, keeping the open containers on an explicit stack. The elements and
// members of open containers wait on two value stacks and are copied into the arena in one block
// when their container closes.
class Parser
{
public:
    Parser(char* begin, char* end, bool decode_unicode, JsonArena& arena)
        : begin_(begin), position_(begin), end_(end), decode_unicode_(decode_unicode), arena_(arena)
    {}

    int run();
    std::size_t offset() const { return static_cast<std::size_t>(position_ - begin_); }
    const JsonNode& root() const { return root_; }

private:
    // What the innermost open container accepts next: key after '{' or a comma in an object; colon
    // after a key; value after a colon, after '[' or after a comma in an array; comma after a
    // value.
    enum class Expect : std::uint8_t { key, colon, value, comma };

    struct Frame
    {
        bool is_object;
        Expect expect;
        std::uint32_t start; // first index of this container's entries on its value stack
    };

    int walk();
    int open(bool is_object);
    int close(bool is_object);
    int comma();
    int colon();
    int string();
    int token();
    int value_place_error() const;
    void place(const JsonNode& node);

    char* const begin_;
    char* position_;
    char* const end_;
    const bool decode_unicode_;
    JsonArena& arena_;
    std::vector<Frame> frames_;
    // Pending elements of every open array, with nested ones stacked above outer ones; each
    // frame's start marks where its own slice begins.
    std::vector<JsonNode> elements_;
    // Pending members of every open object; a member is pushed when its key is read, and place
    // fills in its value later.
    std::vector<JsonPendingMember> members_;
    JsonNode root_;
    bool has_root_ = false;
};

int Parser::run()
{
    try {
        return walk();
    } catch (const std::bad_alloc&) {
        return json_error::out_of_memory;
    }
}

// Each handler either advances position_ past what it consumed or returns an error that stops the
// walk at once, leaving position_ at the failing character. After the last character, any frame
// still open gives unclosed, and a text of only blanks gives empty.
int Parser::walk()
{
    frames_.reserve(first_stack_size);
    while (true) {
        while (position_ < end_ && is_blank(*position_))
            ++position_;
        if (position_ == end_)
            break;
        int error = json_error::none;
        switch (*position_) {
        case '{':
            error = open(true);
            break;
        case '[':
            error = open(false);
            break;
        case '}':
            error = close(true);
            break;
        case ']':
            error = close(false);
            break;
        case ',':
            error = comma();
            break;
        case ':':
            error = colon();
            break;
        case '"':
        case '\'':
            error = string();
            break;
        default:
            error = token();
            break;
        }
        if (error != json_error::none)
            return error;
    }
    if (!frames_.empty())
        return json_error::unclosed;
    return has_root_ ? json_error::none : json_error::empty;
}

// The error for a value starting here, or none when a value may start here.
int Parser::value_place_error() const
{
    if (frames_.empty())
        return has_root_ ? json_error::unexpected : json_error::none;
    const Frame& frame = frames_.back();
    if (frame.expect == Expect::value)
        return json_error::none;
    return frame.is_object ? json_error::misplaced : json_error::unexpected;
}

// In an object the value lands in the last pending member; only colon lets a value in, and only
// after a key, so that member exists.
void Parser::place(const JsonNode& node)
{
    if (frames_.empty()) {
        root_ = node;
        has_root_ = true;
        return;
    }
    Frame& frame = frames_.back();
    if (frame.is_object)
        members_.back().value = node;
    else
        elements_.push_back(node);
    frame.expect = Expect::comma;
}

int Parser::open(bool is_object)
{
    if (const int error = value_place_error())
        return error;
    if (frames_.size() == frames_.capacity())
        frames_.reserve(frames_.capacity() * 2);
    const std::size_t start = is_object ? members_.size() : elements_.size();
    frames_.push_back(
        {is_object, is_object ? Expect::key : Expect::value, static_cast<std::uint32_t>(start)});
    ++position_;
    return json_error::none;
}

// A bracket of the wrong kind, or one with nothing open, is unexpected. An object closed right
// after a key or a colon, as in {"a"} or {"a":}, is misplaced.
int Parser::close(bool is_object)
{
    if (frames_.empty() || frames_.back().is_object != is_object)
        return json_error::unexpected;
    const Frame frame = frames_.back();
    if (is_object && (frame.expect == Expect::colon || frame.expect == Expect::value))
        return json_error::misplaced;
    JsonNode node;
    if (is_object) {
        // Example: with 5 pending members and start 2, the members at indexes 2 to 4 form this
        // object, and the stack is cut back to 2.
        const auto count = static_cast<std::uint32_t>(members_.size() - frame.start);
        node = make_object(members_.data() + frame.start, count, arena_);
        members_.resize(frame.start);
    } else {
        const auto count = static_cast<std::uint32_t>(elements_.size() - frame.start);
        node.kind = JsonKind::array;
        node.size = count;
        node.elements = arena_.allocate<JsonNode>(count);
        std::copy_n(elements_.data() + frame.start, count, node.elements);
        elements_.resize(frame.start);
    }
    frames_.pop_back();
    ++position_;
    place(node);
    return json_error::none;
}

int Parser::comma()
{
    if (frames_.empty())
        return json_error::unexpected;
    Frame& frame = frames_.back();
    if (frame.expect != Expect::comma)
        return frame.is_object ? json_error::misplaced : json_error::unexpected;
    frame.expect = frame.is_object ? Expect::key : Expect::value;
    ++position_;
    return json_error::none;
}

int Parser::colon()
{
    if (frames_.empty() || !frames_.back().is_object)
        return json_error::unexpected;
    Frame& frame = frames_.back();
    if (frame.expect != Expect::colon)
        return json_error::misplaced;
    frame.expect = Expect::value;
    ++position_;
    return json_error::none;
}

// Whether this is a key is decided before scanning, and keys skip the value placement check.
// Example: for "a\"b" the scan stops at the backslash, jumps two bytes, then stops at the closing
// quote, giving 4 raw bytes that decode to 3.
int Parser::string()
{
    const bool is_key =
        !frames_.empty() && frames_.back().is_object && frames_.back().expect == Expect::key;
    if (!is_key) {
        if (const int error = value_place_error())
            return error;
    }
    const char quote = *position_;
    char* const start = position_ + 1;
    char* scan = start;
    bool escaped = false;
    while (true) {
        scan = find_quote_or_backslash(scan, end_, quote);
        if (scan == end_) {
            position_ = end_;
            return json_error::unclosed_string;
        }
        if (*scan == quote)
            break;
        // A backslash protects the next character; a \u escape spans six.
        escaped = true;
        // A backslash as the last byte leaves no character to protect, so the string counts as
        // unclosed.
        const std::ptrdiff_t left = end_ - scan;
        if (left >= 6 && scan[1] == 'u' && is_hex4(scan + 2)) {
            scan += 6;
        } else if (left >= 2) {
            scan += 2;
        } else {
            position_ = end_;
            return json_error::unclosed_string;
        }
    }
    std::size_t size = static_cast<std::size_t>(scan - start);
    // Decoding runs only when an escape was seen, and it never grows the text, so the node can
    // keep pointing at start.
    if (escaped)
        size = decode_escapes(start, size, decode_unicode_);
    position_ = scan + 1;

    if (is_key) {
        JsonPendingMember member;
        member.key = start;
        member.key_size = static_cast<std::uint32_t>(size);
        member.hash = json_key_hash(std::string_view(start, size));
        members_.push_back(member);
        frames_.back().expect = Expect::colon;
        return json_error::none;
    }
    JsonNode node;
    node.kind = JsonKind::text;
    node.size = static_cast<std::uint32_t>(size);
    node.chars = start;
    place(node);
    return json_error::none;
}

// The end of the integer of plain digits (after an optional minus) starting at `scan`, or nullptr
// when the token there has any other form. Most tokens are such integers.
char* plain_integer_end(char* scan, char* end)
{
    // Example: for -12, the integer ends at the comma. 12.5 and 12e3 give nullptr because '.' and
    // 'e' do not end a token, and a lone - gives nullptr for lack of digits.
    if (scan < end && *scan == '-')
        ++scan;
    char* const digits = scan;
    while (scan < end && *scan >= '0' && *scan <= '9')
        ++scan;
    if (scan == digits || (scan < end && !ends_token(*scan)))
        return nullptr;
    return scan;
}

// A token that is not a plain integer runs to the next token-ending character, and classify_token
// decides its kind. An unknown token is reported as unexpected before its placement is checked,
// with position_ left at its start. Null nodes carry no text; other kinds keep the raw span.
int Parser::token()
{
    char* scan = plain_integer_end(position_, end_);
    std::optional<JsonKind> kind = JsonKind::integer;
    if (scan == nullptr) {
        scan = position_;
        while (scan < end_ && !ends_token(*scan))
            ++scan;
        kind =
            classify_token(std::string_view(position_, static_cast<std::size_t>(scan - position_)));
    }
    const std::string_view text(position_, static_cast<std::size_t>(scan - position_));
    if (!kind)
        return json_error::unexpected;
    if (const int error = value_place_error())
        return error;
    JsonNode node;
    node.kind = *kind;
    if (*kind != JsonKind::null) {
        node.size = static_cast<std::uint32_t>(text.size());
        node.chars = position_;
    }
    position_ = scan;
    place(node);
    return json_error::none;
}

} // namespace

// Empty input is rejected before any allocation. The source is copied because strings are decoded
// in place, and all nodes point into arena memory rather than into the caller's text.
JsonParseOutcome parse_json(std::string_view text, int options, JsonArena& arena)
{
    JsonParseOutcome outcome;
    if (text.empty()) {
        outcome.error = json_error::empty;
        return outcome;
    }
    char* copy = nullptr;
    try {
        // Sizes and counts are kept in 32 bits.
        if (text.size() > std::numeric_limits<std::uint32_t>::max())
            throw std::bad_alloc();
        copy = arena.allocate<char>(text.size());
    } catch (const std::bad_alloc&) {
        outcome.error = json_error::out_of_memory;
        return outcome;
    }
    std::copy(text.begin(), text.end(), copy);
    Parser parser(copy, copy + text.size(), (options & json_decode_unicode) != 0, arena);
    outcome.error = parser.run();
    outcome.stop = parser.offset();
    outcome.root = parser.root();
    return outcome;
}
