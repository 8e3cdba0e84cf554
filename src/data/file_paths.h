#pragma once

#include <cstddef>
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

// The longest name single_segment_name makes, in bytes: file systems hold 255, and the rest is
// room for what the program and its download engine append to a name (an extension and a side
// file's suffix, as in ".mp3.source" or ".mp4.part").
constexpr std::size_t longest_segment_name = 240;

// A file or folder name taken from outside input, made one segment of a path that keeps every
// character a file name can hold: what it cannot hold is replaced as safe_file_name does (path
// separators, control characters, broken UTF-8); a name that would be hidden, "." or ".." starts
// with "_" in place of its first "."; an empty name is "_"; and a name longer than
// longest_segment_name bytes is cut at a whole character, keeping its extension. The result
// never leaves the folder it is appended to.
std::string single_segment_name(std::string_view text);

// The folder named after a video's title, the same under the video folder and the cover folder:
// the title as single_segment_name makes it, so "【MV】 洛天依" stays "【MV】 洛天依" in both.
std::string title_folder_name(std::string_view title);
