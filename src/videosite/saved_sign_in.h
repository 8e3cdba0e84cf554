#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The saved sign-in "UserData.db": the packed form of the account's cookie text (UTF-8).

// The largest saved sign-in read, packed and unpacked alike: a cookie text is a few hundred
// bytes, and a larger file is none this program wrote.
inline constexpr std::size_t saved_sign_in_limit = 64 * 1024;

// Replaces the file at `path` with the packed `cookies`, atomically and readable by its owner
// only. False when it could not be written (the old file is then left whole).
bool save_sign_in(const std::string& path, const std::string& cookies);

// The cookie text saved at `path`; nothing when there is no file. An empty text when the file is
// refused: not a regular file, owned by another user or writable by its group or by others
// (anyone could have put their account in it), above the limit packed or unpacked, with a wrong
// header or a corrupt stream. At most the limit is read or inflated, whatever the file holds.
std::optional<std::string> load_sign_in(const std::string& path);

// Deletes the file; false when there was none or it could not be deleted.
bool clear_sign_in(const std::string& path);
