/*
 * Builds a file URI byte by byte. Letters, digits, "-._~" and "/" are kept; every other byte
 * becomes "%" and two uppercase hex digits.
 */
#include "platform/file_uri.h"

std::string file_uri(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~' || byte == '/';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            // For example, a space (0x20) becomes %20, and byte 0xC3 becomes %C3.
            uri += hex[byte >> 4];
            uri += hex[byte & 0x0F];
        }
    }
    return uri;
}
