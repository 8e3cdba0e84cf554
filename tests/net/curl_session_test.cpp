/*
 * Checks CurlBuffer's limit: appends are taken until the total would pass it, then the buffer is
 * marked exceeded, keeps what it had and refuses even empty appends. A length announced with
 * expect reserves room only when it fits the limit.
 */
#include "net/curl_session.h"

#include <gtest/gtest.h>

TEST(CurlBuffer, KeepsBytesUpToItsLimitOnly)
{
    CurlBuffer buffer(10);
    EXPECT_TRUE(buffer.append("12345", 5));
    EXPECT_TRUE(buffer.append("67890", 5));
    EXPECT_FALSE(buffer.exceeded());
    EXPECT_FALSE(buffer.append("x", 1));
    EXPECT_TRUE(buffer.exceeded());
    EXPECT_FALSE(buffer.append("", 0)) << "a buffer past its limit takes nothing more";
    EXPECT_EQ(buffer.text(), "1234567890");
}

TEST(CurlBuffer, MakesRoomForAnAnnouncedLengthWithinItsLimit)
{
    CurlBuffer buffer(1 << 20);
    buffer.expect(100000);
    EXPECT_GE(buffer.text().capacity(), 100000u);
    CurlBuffer small(1000);
    // 1 << 40 bytes is far past the 1000-byte limit, so no room may be reserved for it.
    small.expect(std::size_t(1) << 40);
    EXPECT_LT(small.text().capacity(), 100000u) << "an announced length past the limit";
}
