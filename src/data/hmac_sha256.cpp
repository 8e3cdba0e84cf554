/*
 * Computes an HMAC-SHA256 with OpenSSL's one-shot HMAC call and hands the raw digest bytes to
 * hex_text for the result.
 */
#include "data/hmac_sha256.h"

#include "data/text_helpers.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

std::string hmac_sha256_hex(std::string_view key, std::string_view message)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // When OpenSSL reports failure the result is empty text, which a caller can tell apart from
    // the digits of a real digest.
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest,
              &length))
        return {};
    return hex_text({reinterpret_cast<const char*>(digest), length});
}
