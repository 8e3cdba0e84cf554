#include "data/md5.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <openssl/evp.h>

namespace {

std::string hex_of(const unsigned char* digest, unsigned int length, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 0x0F];
    }
    return text;
}

} // namespace

std::string md5_hex(std::string_view bytes, bool upper, bool short_form)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        return {};
    const std::string text = hex_of(digest, length, upper);
    return short_form ? text.substr(8, 16) : text;
}

std::string md5_file_hex(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    std::ifstream in(path, std::ios::binary);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          EVP_MD_CTX_free);
    if (!in || !context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        return {};
    char part[64 * 1024];
    while (in.read(part, sizeof part) || in.gcount() > 0) {
        if (EVP_DigestUpdate(context.get(), part, static_cast<std::size_t>(in.gcount())) != 1)
            return {};
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (in.bad() || EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return {};
    return hex_of(digest, length, true);
}
