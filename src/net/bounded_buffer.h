#pragma once

#include <cstddef>
#include <string>

// Bytes that arrive in parts (a response body or header text), kept in memory up to a limit.
// Room for an announced length is made once; a body that keeps growing past a first mebibyte
// gets room for all the limit allows at once, so a large body is never copied while it grows and
// no more memory is touched than the bytes that arrived.
class BoundedBuffer
{
public:
    explicit BoundedBuffer(std::size_t limit) : limit_(limit) {}
    // Keeps the bytes; false, keeping nothing more, when they would pass the limit.
    bool append(const char* data, std::size_t size);
    // Makes room for the length a response announces (never more than the limit).
    void expect(std::size_t announced);
    // Forgets the bytes kept so far, and that the limit was passed.
    void clear();
    bool exceeded() const { return exceeded_; }
    std::size_t limit() const { return limit_; }
    const std::string& text() const { return bytes_; }
    // Hands the bytes over, leaving the buffer empty; room far larger than the bytes is given
    // back first.
    std::string take();

private:
    std::string bytes_;
    std::size_t limit_;
    bool exceeded_ = false;
};
