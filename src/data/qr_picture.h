#pragma once

#include <string>
#include <string_view>

// The QR code of `text` (UTF-8 bytes, error correction level M) drawn as a black-on-white PNG
// with a four-module quiet zone, each module `module_pixels` wide. Empty when the text cannot be
// encoded (too long for a QR code).
std::string qr_picture(std::string_view text, int module_pixels = 6);
