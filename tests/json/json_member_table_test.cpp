#include "data/json_object.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

// The key hash as defined: the UTF-16 little-endian bytes from the last to the first.
std::uint32_t reference_hash(const std::u16string& key)
{
    std::uint32_t hash = 0;
    for (auto unit = key.rbegin(); unit != key.rend(); ++unit) {
        hash = hash * 31 + static_cast<std::uint32_t>(*unit >> 8);
        hash = hash * 31 + static_cast<std::uint32_t>(*unit & 0xff);
    }
    return hash;
}

} // namespace

TEST(JsonMemberTable, KeyHashIsOverUtf16BytesFromLastToFirst)
{
    struct Case
    {
        const char* utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"a", u"a"},
        {"cid", u"cid"},
        {"get upuser live status", u"get upuser live status"},
        {"\xe4\xb8\xad\xe6\x96\x87", u"\u4e2d\u6587"},
        {"k\xc3\xa9y", u"k\u00e9y"},
        {"\xf0\x9f\x98\x80!", u"\U0001F600!"},
        {"a\xff"
         "b",
         u"a\ufffdb"},
        {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},
        {"abcdefgh", u"abcdefgh"},
        {"abcd\xe4\xb8\xad"
         "efghi",
         u"abcd\u4e2defghi"},
        {"ab\xc3\xa9"
         "cdefgh\xff",
         u"ab\u00e9cdefgh\ufffd"},
        {"abc\xf0\x9f\x98\x80"
         "defg",
         u"abc\U0001F600defg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(json_key_hash(c.utf8), reference_hash(c.utf16)) << c.utf8;
    // A fixed value, so the reference itself is pinned: "ab" is the bytes 61 00 62 00.
    EXPECT_EQ(json_key_hash("a"), 0x61u);
    EXPECT_EQ(json_key_hash("ab"), (0x62u * 31 + 0) * 31 + 0x61u);
}

TEST(JsonMemberTable, BucketCountGrowsToTwiceAndOne)
{
    struct Case
    {
        std::uint32_t members;
        std::uint32_t buckets;
    };
    const Case cases[] = {{0, 11}, {8, 11}, {9, 23}, {17, 23}, {18, 47}, {35, 47}, {36, 95}};
    for (const auto& c : cases)
        EXPECT_EQ(json_bucket_count_for(c.members), c.buckets) << c.members;
}

TEST(JsonMemberTable, SomeDifferentKeysShareAHash)
{
    // The hash mixes the two bytes of a UTF-16 unit as low + 31 * high, so U+0060 and U+0141
    // collide; the member table must not rely on hashes being distinct.
    EXPECT_EQ(json_key_hash("`"), json_key_hash("\xc5\x81"));
    EXPECT_EQ(json_key_hash("a`b"), json_key_hash("a\xc5\x81"
                                                  "b"));
}
