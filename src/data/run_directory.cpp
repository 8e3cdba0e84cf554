/*
 * Follows /proc/self/exe to the executable's folder, or returns the working directory when that
 * link cannot be read.
 */
#include "data/run_directory.h"

#include <filesystem>
#include <system_error>

std::string run_directory()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::current_path(error).string();
    return executable.parent_path().string();
}
