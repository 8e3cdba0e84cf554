#pragma once

#include <optional>
#include <string>
#include <string_view>

// Creates the directory and every missing parent. True when it exists as a directory afterwards.
bool ensure_directory(const std::string& path);

// The last "/"- or "\"-separated segment of a path or address; empty when the text ends in a
// separator. A query string stays part of the segment ("a.jpg?w=1"), as a slash inside it still
// separates. Without `with_extension` the extension (from the last "." of the segment that has no
// blank after it) is cut off.
std::string file_name_of(std::string_view path, bool with_extension);

// The whole content of a file; nothing when it cannot be read (missing, a directory, no access).
std::optional<std::string> read_file(const std::string& path);

// Replaces the file at `path` with `bytes`. The bytes go to a temporary file in the same folder
// that is renamed over the target only once complete, so a failed write leaves the old file (or
// no file) rather than a partial one. With `owner_only` the file is readable by its owner only.
bool write_file(const std::string& path, std::string_view bytes, bool owner_only = false);

// A file or folder name taken from outside input, made one segment of a path: "/", "\" and NUL
// (which would cut the path short) become "_", and an empty name, "." or ".." becomes "_", so
// the result never leaves the folder it is appended to.
std::string single_segment_name(std::string_view text);

// The folder named after a video's title, the same under the video folder and the cover folder:
// every character but letters, digits and combining marks becomes "_" (safe_file_name), so
// "【MV】" is "_MV_" in both, and an empty title gives "_".
std::string title_folder_name(std::string_view title);
