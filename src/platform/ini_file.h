#pragma once

#include <string>

// Settings files in the INI form ("[Section]" lines and "key=value" lines). Keys are written
// "Section/key".

// The value of `key` in the file at `path`; empty when the file or the key is missing. An
// unquoted value with commas is read back whole.
std::string read_ini_value(const std::string& path, const std::string& key);

// Sets `key` to `value` in the file at `path`, keeping its other keys; false when the file could
// not be written.
bool write_ini_value(const std::string& path, const std::string& key, const std::string& value);
