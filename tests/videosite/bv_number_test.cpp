#include "data/file_paths.h"
#include "support/test_paths.h"
#include "videosite/bv_number.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

struct NumberPair
{
    std::uint64_t av;
    std::string bv;
};

// The published pairs, plus one far above 2^30, where the site's first rule no longer holds.
std::vector<NumberPair> known_pairs()
{
    std::vector<NumberPair> pairs;
    std::istringstream lines(read_file(fixture_path("avbv_pairs.tsv")).value_or(""));
    std::uint64_t av = 0;
    std::string bv;
    while (lines >> av >> bv)
        pairs.push_back({av, bv});
    pairs.push_back({2, "BV1xx411c7mD"});
    pairs.push_back({111298867365120, "BV1L9Uoa9EUx"});
    return pairs;
}

} // namespace

TEST(BvNumber, KnownPairsConvertBothWays)
{
    const auto pairs = known_pairs();
    ASSERT_GE(pairs.size(), 7u) << "the fixture's pairs were not read";
    for (const auto& [av, bv] : pairs) {
        EXPECT_EQ(av_to_bv(av), bv) << "av" << av;
        EXPECT_EQ(bv_to_av(bv), av) << bv;
    }
}

TEST(BvNumber, WholeRangeRoundTrips)
{
    for (const std::uint64_t av :
         {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{1} << 30, (std::uint64_t{1} << 30) - 1,
          std::uint64_t{1} << 50, max_av_number}) {
        const std::string bv = av_to_bv(av);
        EXPECT_EQ(bv.size(), 12u) << av;
        EXPECT_EQ(bv.substr(0, 3), "BV1") << av;
        EXPECT_EQ(bv_to_av(bv), av) << av << " " << bv;
    }
    EXPECT_EQ(av_to_bv(max_av_number + 1), "");
}

TEST(BvNumber, VideoIdsBecomeBvNumbers)
{
    struct Case
    {
        const char* id;
        std::string expected;
    };
    const Case cases[] = {
        {"av170001", "BV17x411w7KC"},
        {"AV170001", "BV17x411w7KC"},
        {"Av170001", "BV17x411w7KC"},
        {"av2", "BV1xx411c7mD"},
        // Only the leading digits count.
        {"av170001?p=2", "BV17x411w7KC"},
        {"av111298867365120", "BV1L9Uoa9EUx"},
        // No digits read as 0, the pattern's match on a bare "AV" included.
        {"AV", av_to_bv(0)},
        {"avatar", av_to_bv(0)},
        // BV numbers, in any case, and other ids are used unchanged.
        {"BV17x411w7KC", "BV17x411w7KC"},
        {"bv17x411w7kc", "bv17x411w7kc"},
        {"170001", "170001"},
        {"a", "a"},
        {"", ""},
        // Too large for the site's rule: left as it is, so the site finds nothing.
        {"av2251799813685248", "av2251799813685248"},
        {"av99999999999999999999999", "av99999999999999999999999"},
        {"av2251799813685247", av_to_bv(max_av_number)},
    };
    for (const auto& [id, expected] : cases)
        EXPECT_EQ(video_id_as_bv(id), expected) << "id \"" << id << "\"";
}

TEST(BvNumber, OnlyWellFormedBvNumbersConvertBack)
{
    struct Case
    {
        const char* bv;
        std::optional<std::uint64_t> expected;
    };
    const Case cases[] = {
        {"BV17x411w7KC", 170001},
        {"bv17x411w7KC", 170001},
        {"BV17x411w7K", std::nullopt},
        {"BV17x411w7KCa", std::nullopt},
        // "0", "I", "O" and "l" are not in the site's alphabet.
        {"BV17x411w7K0", std::nullopt},
        {"BV17x4l1w7KC", std::nullopt},
        {"BV27x411w7KC", std::nullopt},
        {"AV17x411w7KC", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [bv, expected] : cases)
        EXPECT_EQ(bv_to_av(bv), expected) << "\"" << bv << "\"";
}

TEST(VideoIdIn, TakesTheFirstVideoNumberOfAnyInput)
{
    struct Case
    {
        const char* input;
        const char* id;
    };
    const Case cases[] = {
        {"BV17x411w7KC", "BV17x411w7KC"},
        {"https://www.bilibili.com/video/BV17x411w7KC?p=2", "BV17x411w7KC"},
        {"https://www.bilibili.com/video/av170001/", "av170001"},
        {"看看 AV170001 和 BV17x411w7KC", "AV170001"},
        // The grey hint holds "AV" followed by no word character: only "AV" is taken.
        {"视频链接/AV号/BV号", "AV"},
        {"no number here", ""},
        {"", ""},
    };
    for (const auto& [input, id] : cases)
        EXPECT_EQ(video_id_in(input), id) << "\"" << input << "\"";
}
