#pragma once

#include <string>

// The saved sign-in "UserData.db": the packed form of the account's cookie text (UTF-8).

// Replaces the file at `path` with the packed `cookies`, atomically and readable by its owner
// only. False when it could not be written (the old file is then left whole).
bool save_sign_in(const std::string& path, const std::string& cookies);

// The cookie text saved at `path`; empty when the file is missing, has a wrong header or a
// corrupt stream.
std::string load_sign_in(const std::string& path);

// Deletes the file; false when there was none or it could not be deleted.
bool clear_sign_in(const std::string& path);
