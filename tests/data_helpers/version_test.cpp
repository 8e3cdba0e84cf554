/*
 * Pins the program's own version text and checks version_at_least, whose cases show the comparison
 * working on text: 1.0.2109.9 reaches 1.0.2109.10 because 9 sorts after 1, while an empty side or
 * a three-part latest never does.
 */
#include "data/version.h"

#include <gtest/gtest.h>

TEST(Version, OwnVersionHasFourParts)
{
    EXPECT_EQ(own_file_version(), "1.0.2109.9");
}

TEST(Version, AtLeastComparesFourPartsAsText)
{
    struct Case
    {
        const char* mine;
        const char* latest;
        bool at_least;
    };
    const Case cases[] = {
        {"1.0.2109.9", "1.0.2109.9", true},  {"1.0.2109.9", "1.0.2109.10", true},
        {"1.0.2109.9", "1.0.2110.0", false}, {"1.0.2109.9", "1.0.2110", false},
        {"", "1.0.2109.9", false},           {"1.0.2109.9", "", false},
        {"2.0.0.0", "10.0.0.0", true},       {"1.0.2109.8", "1.0.2109.9", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(version_at_least(c.mine, c.latest), c.at_least) << c.mine << " vs " << c.latest;
}
