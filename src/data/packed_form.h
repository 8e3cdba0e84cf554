#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The program's packed form of a byte string, used for the saved sign-in and the progress-bar
// skins: the four bytes 0D 0F 3E 03, the unpacked length as a 32-bit little-endian number, then
// the bytes as a zlib stream. Empty data packs to the 8-byte header alone.

// The packed form of `bytes`; empty when they are 4 GiB or longer (the length field is 32 bits).
std::string pack(std::string_view bytes);

// The bytes held by a packed form. Empty unless `packed` starts with the header and its zlib
// stream inflates completely to exactly the stated length, which must not exceed `largest`:
// inflating stops as soon as the stream yields more than that.
std::string unpack(std::string_view packed,
                   std::size_t largest = std::numeric_limits<std::uint32_t>::max());

// The segments of a byte string separated by seven 0x07 bytes (the skins of "ProgressbarEx.ex",
// skin n being segment n). Empty input has no segments.
std::vector<std::string> split_skins(std::string_view bytes);
