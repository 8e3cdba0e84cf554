#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Text and number conversions for the engine's byte records: UTF-8 program text to and from
// UTF-16, and little-endian fields at byte offsets.
namespace xl {

// UTF-8 to UTF-16; every byte that is not part of a well-formed sequence becomes U+FFFD.
std::u16string to_utf16(std::string_view text);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string to_utf8(std::u16string_view text);
// A zero-terminated UTF-16 text as UTF-8; a null pointer gives empty text.
std::string to_utf8(const char16_t* text);

// Writes the text as UTF-16LE with its terminating zero at `offset`; the rest of the `width`
// bytes is left as it is (zero in a fresh record). Returns false and writes nothing when the
// text and its zero do not fit. An empty text writes nothing.
bool write_text_field(std::uint8_t* record, std::size_t offset, std::size_t width,
                      std::string_view text);
// The UTF-16LE text of a field up to its first zero unit (or the whole field), as UTF-8.
std::string read_text_field(const std::uint8_t* record, std::size_t offset, std::size_t width);

void write_int32(std::uint8_t* record, std::size_t offset, std::int32_t value);
void write_int64(std::uint8_t* record, std::size_t offset, std::int64_t value);
void write_float32(std::uint8_t* record, std::size_t offset, float value);
std::int32_t read_int32(const std::uint8_t* record, std::size_t offset);
std::int64_t read_int64(const std::uint8_t* record, std::size_t offset);
float read_float32(const std::uint8_t* record, std::size_t offset);

} // namespace xl
