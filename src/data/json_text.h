#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// One step of UTF-8 decoding: the code point and the bytes it took. A byte that starts no valid
// sequence (bad lead, missing continuation, overlong form, surrogate, beyond U+10FFFF) gives
// U+FFFD over one byte.
struct Utf8Step
{
    char32_t code_point;
    std::size_t length;
};

Utf8Step read_utf8(const unsigned char* bytes, std::size_t available);

// Length of UTF-8 text in UTF-16 code units (a code point above U+FFFF counts two, an invalid byte
// one): the character count in which stop positions are given.
std::size_t utf16_length(std::string_view text);

// The decimal number at the start of a text: leading white space, one sign, then digits ("123abc"
// gives 123, no digits give 0). Clamped to the 32-bit range.
std::int32_t leading_int(std::string_view text);

// Decodes the escapes of a string's content in place and returns the new size (never larger).
// \\ \/ \" give the character; \b \t \r \f give 8, 9, 13, 12; \n gives a line feed, preceded by a
// carriage return unless it is the first character or follows a carriage return; \uXXXX (only when
// `decode_unicode`) gives that UTF-16 code unit, a surrogate pair gives one character, a lone
// surrogate gives U+FFFD and the code unit 0 is dropped; any other escape keeps its backslash.
std::size_t decode_escapes(char* text, std::size_t size, bool decode_unicode);

// True when the four characters at `text` are hexadecimal digits.
bool is_hex4(const char* text);
