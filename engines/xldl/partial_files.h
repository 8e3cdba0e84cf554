#pragma once

#include "task_params.h"

#include <cstdint>
#include <filesystem>

// The files of an unfinished download beside the file itself: aria2's control file
// "<file>.aria2", from which a download resumes, and the note "<file>.source" naming the address
// whose bytes it holds, so that bytes of another address are never resumed.
namespace partial_files {

std::filesystem::path target_of(const TaskParams& params);

// Prepares the target for a new download: a partly written file whose note names another address
// (or that has no note) is removed with its control file, so the download starts clean; then the
// note names this download's address. False when the target is a finished file, which the
// download must not touch.
bool claim(const TaskParams& params);

// The size of the target as it is on disk; 0 when it is missing or not a regular file.
std::int64_t size_on_disk(const TaskParams& params);

// The length of the file the unfinished download's bytes belong to, as aria2's control file
// records it; 0 when there is no control file or it cannot be read.
std::int64_t recorded_length(const TaskParams& params);

// Removes the note of a download that finished.
void release(const TaskParams& params);

// Removes an unfinished download's file, control file and note; a file without a control file
// (a finished one) is left alone. True when something was removed.
bool remove_unfinished(const std::filesystem::path& file);

} // namespace partial_files
