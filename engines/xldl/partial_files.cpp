/*
 * Builds the paths of a download's target, control file and source note by appending suffixes to
 * the target's full path. It works on them through the error-code overloads of std::filesystem, so
 * a missing or unreadable file gives false or 0 instead of an exception. claim checks the note
 * against the address before a download starts, and release drops the note afterwards.
 */
#include "partial_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace partial_files {
namespace {

std::filesystem::path with_suffix(const std::filesystem::path& file, const char* suffix)
{
    // Appends to the whole path string, so "a/b.bin" becomes "a/b.bin.aria2"; replace_extension
    // would drop ".bin" instead.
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
    // A missing or unreadable note leaves the stream failed and yields an empty string.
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
    // An error while checking counts as no control file.
    const bool unfinished = std::filesystem::exists(control_of(file), error);
    if (unfinished && read_note(file) != params.url)
        remove_unfinished(file);
    // A finished file of the same name is left alone: aria2 refuses to overwrite it.
    if (!unfinished && std::filesystem::exists(file, error))
        return false;
    std::filesystem::create_directories(file.parent_path(), error);
    // Truncates, so a longer address written earlier leaves no tail after this one.
    std::ofstream(note_of(file), std::ios::binary | std::ios::trunc) << params.url;
    return true;
}

std::int64_t size_on_disk(const TaskParams& params)
{
    std::error_code error;
    const std::filesystem::path file = target_of(params);
    // With an empty name the target would be the save directory itself.
    if (params.file_name.empty() || !std::filesystem::is_regular_file(file, error))
        return 0;
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

// aria2's control file: version (2 bytes, 1 for big-endian fields), extension flags (4), the
// length of an info hash (4) and the hash, the piece length (4), then the total length (8).
std::int64_t recorded_length(const TaskParams& params)
{
    std::ifstream in(control_of(target_of(params)), std::ios::binary);
    const auto read_number = [&in](int bytes, bool big_endian) {
        std::uint64_t value = 0;
        unsigned char byte[8] = {};
        in.read(reinterpret_cast<char*>(byte), bytes);
        for (int i = 0; i < bytes; ++i) {
            const int shift = big_endian ? 8 * (bytes - 1 - i) : 8 * i;
            value |= static_cast<std::uint64_t>(byte[i]) << shift;
        }
        return value;
    };
    // The version is always read big-endian; any version other than 1 reads the remaining fields
    // little-endian.
    const bool big_endian = read_number(2, true) == 1;
    read_number(4, big_endian);
    const std::uint64_t hash_length = read_number(4, big_endian);
    // Skips the hash, but never more than 1024 bytes, so a damaged length field cannot make ignore
    // run over the rest of the file.
    in.ignore(static_cast<std::streamsize>(std::min<std::uint64_t>(hash_length, 1024)));
    read_number(4, big_endian);
    const std::uint64_t length = read_number(8, big_endian);
    // A short or missing file leaves the stream failed and gives 0; the bound keeps the cast to a
    // signed length positive.
    return in && length < (std::uint64_t{1} << 62) ? static_cast<std::int64_t>(length) : 0;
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
    // The note is removed even when there is no control file; the target goes only after its
    // control file was removed.
    if (!std::filesystem::remove(control_of(file), error))
        return false;
    std::filesystem::remove(file, error);
    return true;
}

} // namespace partial_files
