/*
 * Computes MD5 digests with OpenSSL's EVP interface and formats them as hexadecimal with hex_text:
 * in one call for bytes in memory, and in streamed 64 KiB reads for a file.
 */
#include "data/md5.h"

#include "data/text_helpers.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <openssl/evp.h>

std::string md5_hex(std::string_view bytes, bool upper, bool short_form)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        return {};
    const std::string text = hex_text({reinterpret_cast<const char*>(digest), length}, upper);
    // Digits 9 to 24 of the 32.
    return short_form ? text.substr(8, 16) : text;
}

std::string md5_file_hex(const std::string& path)
{
    std::error_code error;
    // Anything but an existing regular file, such as a directory, gives an empty result; the
    // error_code form reports failures without throwing.
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    std::ifstream in(path, std::ios::binary);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          EVP_MD_CTX_free);
    if (!in || !context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        return {};
    char part[64 * 1024];
    // The last partial read sets failbit but still leaves gcount bytes to hash; the loop ends once
    // a read brings nothing.
    while (in.read(part, sizeof part) || in.gcount() > 0) {
        if (EVP_DigestUpdate(context.get(), part, static_cast<std::size_t>(in.gcount())) != 1)
            return {};
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // bad() marks a real read error, as opposed to the expected end of file.
    if (in.bad() || EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return {};
    return hex_text({reinterpret_cast<const char*>(digest), length}, true);
}
