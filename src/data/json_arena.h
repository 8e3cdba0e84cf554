#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

// Bump allocator that owns every node, member table and text of one JSON document. Nothing in it
// has a destructor, so releasing a document is freeing a handful of blocks: no walk over the
// tree, whatever its depth.
class JsonArena
{
public:
    JsonArena() = default;
    JsonArena(JsonArena&& other) noexcept;
    JsonArena& operator=(JsonArena&& other) noexcept;
    JsonArena(const JsonArena&) = delete;
    JsonArena& operator=(const JsonArena&) = delete;

    // Uninitialised room for `count` objects of T; nullptr for 0. Throws std::bad_alloc.
    template <class T> T* allocate(std::size_t count)
    {
        static_assert(std::is_trivially_destructible_v<T>);
        static_assert(alignof(T) <= alignment);
        if (count == 0)
            return nullptr;
        if (count > max_bytes / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(allocate_bytes(count * sizeof(T)));
    }

    // Frees every block; everything handed out before is gone.
    void release();

private:
    static constexpr std::size_t alignment = alignof(std::max_align_t);
    static constexpr std::size_t max_bytes = std::size_t(1) << 40;

    void* allocate_bytes(std::size_t size);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t next_block_size_ = 0;
};
