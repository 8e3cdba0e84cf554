/*
 * Tests a byte buffer that refuses to grow past a fixed limit, reserves room for an announced
 * length, and stores and hands over large bodies without extra copies.
 */
#include "net/bounded_buffer.h"

#include <gtest/gtest.h>
#include <string>

TEST(BoundedBuffer, KeepsBytesUpToItsLimitOnly)
{
    BoundedBuffer buffer(10);
    EXPECT_TRUE(buffer.append("12345", 5));
    EXPECT_TRUE(buffer.append("67890", 5));
    EXPECT_FALSE(buffer.exceeded());
    // Exactly 10 bytes fit; the 11th is refused whole, marks the buffer exceeded, and leaves the
    // kept text unchanged.
    EXPECT_FALSE(buffer.append("x", 1));
    EXPECT_TRUE(buffer.exceeded());
    EXPECT_FALSE(buffer.append("", 0)) << "a buffer past its limit takes nothing more";
    EXPECT_EQ(buffer.text(), "1234567890");
    buffer.clear();
    EXPECT_FALSE(buffer.exceeded());
    EXPECT_TRUE(buffer.append("x", 1)) << "a cleared buffer starts again";
    EXPECT_EQ(buffer.take(), "x");
}

TEST(BoundedBuffer, MakesRoomForAnAnnouncedLengthWithinItsLimit)
{
    BoundedBuffer buffer(1 << 20);
    buffer.expect(100000);
    EXPECT_GE(buffer.text().capacity(), 100000u);
    BoundedBuffer small(1000);
    // Announcing 2^40 bytes against a 1000-byte limit reserves nothing near that size.
    small.expect(std::size_t(1) << 40);
    EXPECT_LT(small.text().capacity(), 100000u) << "an announced length past the limit";
}

// A copy of a large body would hold it twice in memory at once: past its first mebibyte a body
// of unknown length stays where it is until the limit.
TEST(BoundedBuffer, ALargeBodyIsNeverCopiedWhileItGrows)
{
    const std::size_t limit = 16 << 20;
    const std::string block(64 * 1024, 'b');
    BoundedBuffer buffer(limit);
    // With 64 KiB blocks, the 17th takes the size to 1,114,112, just past 1 MiB.
    while (buffer.text().size() <= (1 << 20))
        ASSERT_TRUE(buffer.append(block.data(), block.size()));
    const char* where = buffer.text().data();
    while (buffer.append(block.data(), block.size()))
        ASSERT_EQ(buffer.text().data(), where) << "copied at " << buffer.text().size() << " bytes";
    // 16 MiB is 256 blocks, so the last accepted block ends exactly on the limit and the next one
    // is refused.
    EXPECT_EQ(buffer.text().size(), limit);
}

TEST(BoundedBuffer, ABodyHandedOverKeepsNoRoomFarBeyondItsSize)
{
    const std::string part(2 << 20, 'b');
    BoundedBuffer buffer(64 << 20);
    ASSERT_TRUE(buffer.append(part.data(), part.size()));
    ASSERT_TRUE(buffer.append("!", 1));
    const std::string body = buffer.take();
    EXPECT_EQ(body.size(), part.size() + 1);
    // A body of 2 MiB plus one byte must not come back with about double that room.
    EXPECT_LT(body.capacity(), 2 * body.size());
}
