/*
 * Checks `hmac_sha256_hex` against fixed key, message and lower-case hex digest triples. The
 * 131-byte key is longer than SHA-256's 64-byte block, so it must be hashed first.
 */
#include "data/hmac_sha256.h"

#include <gtest/gtest.h>
#include <string>

// The published test vectors of HMAC-SHA256, among them a key longer than the hash's block.
TEST(HmacSha256Hex, MatchesThePublishedVectors)
{
    struct Case
    {
        std::string key;
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hmac_sha256_hex(c.key, c.message), c.digest) << c.message;
}
