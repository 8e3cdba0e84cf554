#pragma once

#include "platform/shared_library.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The entry points of a library loaded at first use: the library is loaded when an entry is first
// asked for, and each entry is looked up once. Safe to call from any thread.
class EntryPoints
{
public:
    // `names` must outlive this object (a table of string literals).
    EntryPoints(std::string library_path, std::span<const char* const> names);

    // The address of the entry named `names[index]`; null when the library or the entry is missing.
    void* resolve(std::size_t index);

private:
    std::string library_path_;
    std::span<const char* const> names_;
    std::mutex mutex_;
    std::optional<SharedLibrary> library_;
    std::vector<void*> entries_;
    std::vector<bool> looked_up_;
};
