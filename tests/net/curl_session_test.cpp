#include "net/curl_session.h"

#include <gtest/gtest.h>

TEST(CurlBuffer, GrowsToTwiceHeldPlusArrivingAndStaysText)
{
    CurlBuffer buffer;
    EXPECT_EQ(buffer.capacity(), 4096u);
    const std::string first(4000, 'a');
    buffer.append(first.data(), first.size());
    EXPECT_EQ(buffer.capacity(), 4096u);
    const std::string second(100, 'b');
    buffer.append(second.data(), second.size());
    EXPECT_EQ(buffer.capacity(), 2u * 4100u);
    EXPECT_EQ(buffer.text(), first + second);
}
