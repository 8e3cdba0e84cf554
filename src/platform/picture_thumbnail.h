#pragma once

#include <string>

// The picture in `bytes` stretched to exactly `width` × `height` (its proportions are not kept,
// as a grid of equal tiles wants), as uncompressed BMP bytes; empty when the bytes do not decode.
std::string picture_thumbnail(const std::string& bytes, int width, int height);
