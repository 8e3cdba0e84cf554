/*
 * Encrypts through OpenSSL's EVP interface. It checks the key length, creates a context that the
 * unique_ptr frees on every return, runs update and final into one buffer, then trims that buffer
 * to the bytes written.
 */
#include "data/aes_ecb.h"

#include <memory>
#include <openssl/evp.h>

std::string aes128_ecb_encrypt(std::string_view key, std::string_view plain)
{
    constexpr std::size_t key_size = 16;
    if (key.size() != key_size)
        return {};
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
        EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.data()), nullptr) != 1)
        return {};
    // Padding adds 1 to 16 bytes, so plain.size() + 16 is always enough room. For example, 20
    // plain bytes give 32 cipher bytes, and 16 give 32.
    std::string cipher(plain.size() + key_size, '\0');
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    int written = 0;
    int tail = 0;
    if (EVP_EncryptUpdate(context.get(), out, &written,
                          reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out + written, &tail) != 1)
        return {};
    cipher.resize(static_cast<std::size_t>(written + tail));
    return cipher;
}
