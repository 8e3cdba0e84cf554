/*
 * Gives the engine library's path and loads that library with dlopen to resolve four entry points
 * by name, so tests can call them directly. Construction throws if the library or any entry point
 * is missing; the destructor unloads it, and copying is deleted so the handle is closed only once.
 */
#pragma once

#include "xl/xl_records.h"

#include <dlfcn.h>
#include <stdexcept>
#include <string>

// TARNEL_RUN_DIR_PATH is a macro the build must define; without it this header does not compile.
inline std::string engine_library_path()
{
    return std::string(TARNEL_RUN_DIR_PATH) + "/libxldl.so";
}

// The engine library's entry points called directly, as a caller other than DownloadEngine
// would call them.
class EngineLibrary
{
public:
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at
    // the first call.
    EngineLibrary() : handle_(dlopen(engine_library_path().c_str(), RTLD_NOW))
    {
        if (!handle_)
            throw std::runtime_error("the engine library did not load");
        create_task = entry<xl::CreateTaskFn>("XL_CreateTask");
        create_task_by_url = entry<xl::CreateTaskByUrlFn>("XL_CreateTaskByURL");
        create_task_by_thunder = entry<xl::CreateTaskByThunderFn>("XL_CreateTaskByThunder");
        del_temp_file = entry<xl::DelTempFileFn>("XL_DelTempFile");
    }
    ~EngineLibrary() { dlclose(handle_); }
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;

    // These pointers point into the loaded library and are valid only while this object lives.
    xl::CreateTaskFn create_task;
    xl::CreateTaskByUrlFn create_task_by_url;
    xl::CreateTaskByThunderFn create_task_by_thunder;
    xl::DelTempFileFn del_temp_file;

private:
    // Casts dlsym's result to the requested pointer type; the exception names the missing symbol.
    template <typename Function> Function entry(const char* name)
    {
        const auto found = reinterpret_cast<Function>(dlsym(handle_, name));
        if (!found)
            throw std::runtime_error(std::string("missing entry point ") + name);
        return found;
    }

    void* handle_;
};
