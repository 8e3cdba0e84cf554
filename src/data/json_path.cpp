/*
 * Splits a path into key and index segments on demand. next skips dots and hands off to read_index
 * or read_key, which store the segment and move position_ past it. Plain keys are views into the
 * path; only keys with escapes are copied into unescaped_.
 */
#include "data/json_path.h"

#include "data/json_text.h"

namespace {

bool is_escapable(char c)
{
    return c == '.' || c == '[' || c == ']' || c == '\\';
}

} // namespace

bool JsonPathReader::next()
{
    while (position_ < path_.size() && path_[position_] == '.')
        ++position_;
    if (position_ == path_.size())
        return false;
    if (path_[position_] == '[')
        read_index();
    else
        read_key();
    return true;
}

void JsonPathReader::read_index()
{
    const std::size_t start = position_ + 1;
    std::size_t close = start;
    while (close < path_.size() && path_[close] != ']')
        ++close;
    const std::string_view text = path_.substr(start, close - start);
    is_index_ = true;
    index_ = text.empty() ? -1 : leading_int(text);
    // An unclosed [3 takes the rest of the path as its index text and ends the path.
    position_ = close < path_.size() ? close + 1 : close;
}

void JsonPathReader::read_key()
{
    is_index_ = false;
    const char* const start = path_.data() + position_;
    const char* const end = path_.data() + path_.size();
    const char* scan = start;
    while (scan < end && *scan != '.' && *scan != '[' && *scan != '\\')
        ++scan;
    if (scan == end || *scan != '\\') {
        key_ = std::string_view(start, static_cast<std::size_t>(scan - start));
        position_ = static_cast<std::size_t>(scan - path_.data());
        return;
    }
    read_escaped_key();
}

// A backslash before any other character is kept, so a\x stays as written.
void JsonPathReader::read_escaped_key()
{
    unescaped_.clear();
    while (position_ < path_.size() && path_[position_] != '.' && path_[position_] != '[') {
        if (path_[position_] == '\\' && position_ + 1 < path_.size() &&
            is_escapable(path_[position_ + 1]))
            ++position_;
        unescaped_ += path_[position_++];
    }
    key_ = unescaped_;
}
