#include "net/bounded_buffer.h"

#include <algorithm>

namespace {

// Below this size a growing buffer doubles its room as strings do; the copies stay small.
constexpr std::size_t small_bytes = 1024 * 1024;

} // namespace

bool BoundedBuffer::append(const char* data, std::size_t size)
{
    if (exceeded_ || size > limit_ - bytes_.size()) {
        exceeded_ = true;
        return false;
    }
    const std::size_t needed = bytes_.size() + size;
    // The pages of the room are mapped only as the bytes land on them.
    if (needed > bytes_.capacity() && needed > small_bytes)
        bytes_.reserve(limit_);
    bytes_.append(data, size);
    return true;
}

void BoundedBuffer::expect(std::size_t announced)
{
    bytes_.reserve(std::min(announced, limit_));
}

void BoundedBuffer::clear()
{
    bytes_.clear();
    exceeded_ = false;
}

std::string BoundedBuffer::take()
{
    // A body kept for long holds no more room than it needs; the copy touches fewer pages than
    // the room it gives back.
    if (bytes_.capacity() > small_bytes && bytes_.capacity() / 2 > bytes_.size())
        bytes_.shrink_to_fit();
    return std::move(bytes_);
}
