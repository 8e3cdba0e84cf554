/*
 * Loads the library on the first resolve call and caches each entry's address by index, under one
 * mutex shared by all callers.
 */
#include "platform/entry_points.h"

EntryPoints::EntryPoints(std::string library_path, std::span<const char* const> names)
    : library_path_(std::move(library_path)), names_(names), entries_(names.size()),
      looked_up_(names.size())
{}

void* EntryPoints::resolve(std::size_t index)
{
    const std::lock_guard lock(mutex_);
    if (!library_)
        library_.emplace(library_path_);
    // The flag, not a null address, marks a lookup as done, so a missing entry is not searched
    // again.
    if (!looked_up_[index]) {
        looked_up_[index] = true;
        entries_[index] = library_->symbol(names_[index]);
    }
    return entries_[index];
}
