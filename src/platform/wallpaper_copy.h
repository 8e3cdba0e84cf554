#pragma once

#include <string>

// The copy of the picture file at `path` that a desktop reads as its wallpaper, kept in `folder`
// (created when missing) under a name made from the picture's content, so a new picture always
// gets a new name. The copy is written atomically; the folder's other copies are removed. Empty
// when the file cannot be read, is not a picture or the copy cannot be written.
std::string make_wallpaper_copy(const std::string& path, const std::string& folder);

// The extension of the picture file at `path`, in lower case; ".jpg" when it has none a desktop
// knows.
std::string picture_extension(const std::string& path);
