#pragma once

#include <string>
#include <string_view>

// `plain` encrypted with AES-128 in ECB mode under the 16-byte `key`, padded with PKCS#7; empty
// when the key is not 16 bytes or encryption fails. Some web services ask for this form.
std::string aes128_ecb_encrypt(std::string_view key, std::string_view plain);
