#pragma once

#include <string>

// Whether the bytes decode as a picture in a format the program can show (JPEG, PNG, GIF, BMP,
// WebP and the others Qt's image readers know). An error page or a cut-off file does not.
bool is_picture(const std::string& bytes);

// The same for the file at `path`, read from the disk (never a copy of it in memory first).
bool is_picture_file(const std::string& path);
