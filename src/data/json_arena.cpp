/*
 * Implements the arena's growth. A request is rounded up to the maximum alignment and bumped out
 * of the current block. When that block runs short, a new block twice the last block's size, from
 * 64 KiB up to 16 MiB, takes over, and a request larger than half that size gets a block of its
 * own. A move hands over the block list and leaves the source owning nothing, so releasing or
 * destroying the source frees nothing.
 */
#include "data/json_arena.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t first_block_size = std::size_t(64) << 10;
constexpr std::size_t largest_block_size = std::size_t(16) << 20;

} // namespace

JsonArena::JsonArena(JsonArena&& other) noexcept
    : blocks_(std::move(other.blocks_)), next_(std::exchange(other.next_, nullptr)),
      left_(std::exchange(other.left_, 0)),
      next_block_size_(std::exchange(other.next_block_size_, 0))
{
    // A moved-from vector's contents are unspecified; clearing it makes the source surely own no
    // block.
    other.blocks_.clear();
}

JsonArena& JsonArena::operator=(JsonArena&& other) noexcept
{
    if (this != &other) {
        blocks_ = std::move(other.blocks_);
        other.blocks_.clear();
        next_ = std::exchange(other.next_, nullptr);
        left_ = std::exchange(other.left_, 0);
        next_block_size_ = std::exchange(other.next_block_size_, 0);
    }
    return *this;
}

void JsonArena::release()
{
    blocks_.clear();
    next_ = nullptr;
    left_ = 0;
    next_block_size_ = 0;
}

void* JsonArena::allocate_bytes(std::size_t size)
{
    // Rounding keeps every returned pointer aligned: with an alignment of 16, a 20-byte request
    // takes 32.
    size = (size + alignment - 1) / alignment * alignment;
    if (size <= left_) {
        void* room = next_;
        next_ += size;
        left_ -= size;
        return room;
    }
    // Doubling from 0 clamps up to 64 KiB for the first block, then gives 128 KiB, 256 KiB and so
    // on, staying at 16 MiB once reached.
    const std::size_t block_size =
        std::clamp(next_block_size_ * 2, first_block_size, largest_block_size);
    if (size > block_size / 2) {
        // A large request (such as the copy of the source text) gets a block of its own, so the
        // rest of the current block stays in use.
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        return blocks_.back().get();
    }
    next_block_size_ = block_size;
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(next_block_size_));
    next_ = blocks_.back().get() + size;
    left_ = next_block_size_ - size;
    return blocks_.back().get();
}
