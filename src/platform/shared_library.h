#pragma once

#include <string>

// A library loaded at run time. It stays loaded for the rest of the process: code of the library
// (threads, handlers) may still run after its last user is gone.
class SharedLibrary
{
public:
    // Loads the library at `path` with all its symbols bound at once; loaded() tells whether it
    // could be.
    explicit SharedLibrary(const std::string& path);

    bool loaded() const { return handle_ != nullptr; }
    // The address of the exported symbol `name`; null when it is missing or nothing is loaded.
    void* symbol(const char* name) const;

private:
    void* handle_ = nullptr;
};
