#include "partial_files.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace partial_files {
namespace {

std::filesystem::path with_suffix(const std::filesystem::path& file, const char* suffix)
{
    return file.string() + suffix;
}

std::filesystem::path control_of(const std::filesystem::path& file)
{
    return with_suffix(file, ".aria2");
}

std::filesystem::path note_of(const std::filesystem::path& file)
{
    return with_suffix(file, ".source");
}

std::string read_note(const std::filesystem::path& file)
{
    std::ifstream in(note_of(file), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::filesystem::path target_of(const TaskParams& params)
{
    return std::filesystem::path(params.save_dir) / params.file_name;
}

bool claim(const TaskParams& params)
{
    const std::filesystem::path file = target_of(params);
    std::error_code error;
    const bool unfinished = std::filesystem::exists(control_of(file), error);
    if (unfinished && read_note(file) != params.url)
        remove_unfinished(file);
    // A finished file of the same name is left alone: aria2 refuses to overwrite it.
    if (!unfinished && std::filesystem::exists(file, error))
        return false;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream(note_of(file), std::ios::binary | std::ios::trunc) << params.url;
    return true;
}

std::int64_t size_on_disk(const TaskParams& params)
{
    std::error_code error;
    const std::filesystem::path file = target_of(params);
    if (params.file_name.empty() || !std::filesystem::is_regular_file(file, error))
        return 0;
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

void release(const TaskParams& params)
{
    std::error_code error;
    std::filesystem::remove(note_of(target_of(params)), error);
}

bool remove_unfinished(const std::filesystem::path& file)
{
    std::error_code error;
    std::filesystem::remove(note_of(file), error);
    if (!std::filesystem::remove(control_of(file), error))
        return false;
    std::filesystem::remove(file, error);
    return true;
}

} // namespace partial_files
