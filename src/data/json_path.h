#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads a path such as "data.pages[2].cid" one segment at a time. A key segment is a run of
// characters ended by "." or "[" or the end (an empty run adds no segment); a backslash before
// ".", "[", "]" or "\" makes that character part of the key. "[n]" is an index segment whose text
// reads like a leading number ("[]" is -1, a text without leading digits is 0).
class JsonPathReader
{
public:
    explicit JsonPathReader(std::string_view path) : path_(path) {}

    // Moves to the next segment; false when the path has no more.
    bool next();

    bool is_index() const { return is_index_; }
    std::int32_t index() const { return index_; }
    // The key of the current segment; valid until the next call of next().
    std::string_view key() const { return key_; }

private:
    void read_index();
    void read_key();
    void read_escaped_key();

    std::string_view path_;
    std::size_t position_ = 0;
    bool is_index_ = false;
    std::int32_t index_ = 0;
    std::string_view key_;
    std::string unescaped_;
};
