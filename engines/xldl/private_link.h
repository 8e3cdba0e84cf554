#pragma once

#include <optional>
#include <string>
#include <string_view>

// The address inside a "thunder://" link: the Base64 text after the scheme decodes to "AA" +
// address + "ZZ". Nothing for any other text or a malformed link.
std::optional<std::string> decode_private_link(std::string_view link);
