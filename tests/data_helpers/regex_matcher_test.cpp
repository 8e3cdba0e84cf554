#include "data/file_paths.h"
#include "data/regex_matcher.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Tests `RegexMatcher`. `execute` collects every match of a pattern, numbered from 1. `match_text`
// and `submatch_text` then return a match's or group's text and byte offset, with "" and -1 when
// there is none. `scan` hands each match to a callback without keeping it. A failed `execute` (bad
// pattern, broken UTF-8 or runaway backtracking) returns false and forgets earlier matches.
TEST(RegexMatcher, FindsTheMatchesOfEachCase)
{
    struct Options
    {
        // By default matching ignores case, is multiline and global, and does not translate quote
        // markers.
        bool case_sensitive = false;
        bool multiline = true;
        bool global = true;
        bool translate_quote = false;
    };
    struct Case
    {
        const char* name;
        std::string pattern;
        std::string subject;
        std::vector<std::string> matches;
        bool runs = true;
        Options options = {};
    };
    const std::string video_link = "https://www.bilibili.com/video/bv1xx411c7mD?p=2";
    // In these cases `\w` does not match a CJK ideograph, and `.` also matches a newline. `$`
    // comes before a CR LF, so "ab" is found, not "ab\r". "#引号" becomes a double quote only with
    // translate_quote. After an empty match the search moves on by one whole UTF-8 character, so
    // "" in "中文" matches 3 times. A pattern that would backtrack without end fails instead of
    // hanging.
    const Case cases[] = {
        {"nothing matches", "xyz", "abc", {}},
        {"bad pattern", "(ab", "ab", {}, false},
        {"video id, case ignored", R"((BV|AV)(\w*))", video_link, {"bv1xx411c7mD"}},
        {"ideograph ends a word", R"((BV|AV)(\w*))", "视频链接/AV号/BV号", {"AV", "BV"}},
        {"case sensitive", "bv", "BV bv", {"bv"}, true, {.case_sensitive = true}},
        {"first match only", R"(\d+)", "1 22 333", {"1"}, true, {.global = false}},
        {"multiline anchors", "^b.", "a1\nb2\nb3", {"b2", "b3"}},
        {"single line anchors", "^b.", "a1\nb2", {}, true, {.multiline = false}},
        {"dot crosses lines", "a.b", "a\nb", {"a\nb"}},
        {"line ends before CR LF", "^(.*?)$", "ab\r\ncd", {"ab", "cd"}},
        {"\\u escapes in a class", "[^0-9a-z\\u4e00-\\u9fa5]", "Ab 中-！9", {" ", "-", "！"}},
        {"\\x escape", "\\x41\\u0042", "zAB", {"AB"}, true, {.case_sensitive = true}},
        {"quotes", "#引号(\\w+)#引号", "x \"ab\" y", {"\"ab\""}, true, {.translate_quote = true}},
        {"quote marker kept without the flag", "#引号", "\"#引号", {"#引号"}},
        {"empty matches advance", "x*", "ab", {"", "", ""}},
        {"empty matches advance by character", "", "中文", {"", "", ""}},
        {"lazy then empty", "a*?", "aa", {"", "", ""}},
        {"empty subject", "a*", "", {""}},
        {"broken UTF-8 subject", "a", "a\xff", {}, false},
        {"broken UTF-8 pattern", "\xff", "a", {}, false},
        {"runaway backtracking", "(a|a)*b", std::string(40, 'a') + "xb", {}, false},
    };
    for (const auto& c : cases) {
        RegexMatcher matcher;
        const auto& o = c.options;
        EXPECT_EQ(matcher.execute(c.pattern, c.subject, o.case_sensitive, o.multiline, o.global,
                                  o.translate_quote),
                  c.runs)
            << c.name;
        std::vector<std::string> matches;
        // Matches are numbered 1 to `match_count()`.
        for (int n = 1; n <= matcher.match_count(); ++n)
            matches.push_back(matcher.match_text(n));
        EXPECT_EQ(matches, c.matches) << c.name;
    }
}

TEST(RegexMatcher, GroupsAndByteOffsetsInChineseText)
{
    RegexMatcher matcher;
    // Offsets are in bytes. "标题：" is 3 characters of 3 bytes, so "你" is at 9 and "好" at 12. The
    // second "你" comes after "你好abc" at 9 + 6 + 3 = 18.
    ASSERT_TRUE(matcher.execute("(你)(好)?", "标题：你好abc你"));
    ASSERT_EQ(matcher.match_count(), 2);
    int position = 0;
    EXPECT_EQ(matcher.match_text(1, &position), "你好");
    EXPECT_EQ(position, 9);
    EXPECT_EQ(matcher.submatch_text(1, 2, &position), "好");
    EXPECT_EQ(position, 12);
    EXPECT_EQ(matcher.match_text(2, &position), "你");
    EXPECT_EQ(position, 18);
    // The second group took no part in the second match.
    EXPECT_EQ(matcher.submatch_text(2, 2, &position), "");
    EXPECT_EQ(position, -1);
    // These are match 0, a third match, group 0 and a third group (the pattern has two), plus
    // negative indexes. Each gives "" and -1.
    const std::pair<int, int> missing[] = {{0, 1}, {3, 1}, {1, 0}, {1, 3}, {-1, -1}};
    for (const auto& [n, g] : missing) {
        position = 0;
        EXPECT_EQ(matcher.submatch_text(n, g, &position), "") << n << "," << g;
        EXPECT_EQ(position, -1) << n << "," << g;
    }
    EXPECT_EQ(matcher.match_text(3, &position), "");
    EXPECT_EQ(position, -1);
}

TEST(RegexMatcher, GroupPositionIsWhereTheGroupMatched)
{
    // The same text twice in one match: the second group's offset is its own, not the first's.
    RegexMatcher matcher;
    ASSERT_TRUE(matcher.execute("(a)(a)", "xaa"));
    int position = 0;
    EXPECT_EQ(matcher.submatch_text(1, 2, &position), "a");
    // The offset is 2 even though "a" first occurs at 1.
    EXPECT_EQ(position, 2);
}

TEST(RegexMatcher, NewExecuteForgetsTheOldMatches)
{
    RegexMatcher matcher;
    ASSERT_TRUE(matcher.execute("(a)", "aaa"));
    ASSERT_EQ(matcher.match_count(), 3);
    EXPECT_FALSE(matcher.execute("(", "aaa"));
    EXPECT_EQ(matcher.match_count(), 0);
    // The failing `execute` cleared the three matches of the earlier one.
    EXPECT_EQ(matcher.match_text(1), "");
}

TEST(RegexMatcher, CommentPatternReadsARealCommentFile)
{
    const auto xml = read_file(fixture_path("danmaku_short_25.xml"));
    ASSERT_TRUE(xml.has_value());
    RegexMatcher matcher;
    // The pattern takes four groups from each entry in the fixture, and the expected values for
    // entries 1 and 3 are checked.
    ASSERT_TRUE(matcher.execute(R"(<d p=.*?(\d*\.\d*).*?(\d{4,8}).*?(\d{10}).*?>(.*?)</d>)", *xml));
    ASSERT_EQ(matcher.match_count(), 25);
    const std::pair<int, std::vector<std::string>> expected[] = {
        {1, {"0.00000", "16777215", "1519733589", "真第一"}},
        {3, {"587.05100", "16777215", "1519734291", "惊呆了！"}},
    };
    for (const auto& [n, groups] : expected) {
        for (int g = 1; g <= 4; ++g)
            EXPECT_EQ(matcher.submatch_text(n, g), groups[g - 1]) << n << "," << g;
    }
}

TEST(RegexMatcher, ScanHandsOverTheSameMatchesAndStopsWhenAsked)
{
    const std::string subject = "a1 b22 c c333 d";
    const char* pattern = R"((\w)(\d+)?)";
    RegexMatcher kept;
    ASSERT_TRUE(kept.execute(pattern, subject));
    std::vector<std::vector<std::string>> seen;
    RegexMatcher scanner;
    ASSERT_TRUE(scanner.scan(pattern, subject, [&seen](const RegexMatcher::Match& match) {
        // `group(0)` is the whole match, and a group the pattern lacks, such as 3 here, gives "".
        seen.push_back({std::string(match.group(0)), std::string(match.group(1)),
                        std::string(match.group(2)), std::string(match.group(3))});
        return true;
    }));
    ASSERT_EQ(static_cast<int>(seen.size()), kept.match_count());
    for (int n = 1; n <= kept.match_count(); ++n) {
        const auto& groups = seen[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(groups[0], kept.match_text(n)) << n;
        EXPECT_EQ(groups[1], kept.submatch_text(n, 1)) << n;
        EXPECT_EQ(groups[2], kept.submatch_text(n, 2)) << n;
        EXPECT_EQ(groups[3], "") << n; // no such group
    }
    // `scan` does not store its matches, so the scanner's count stays 0.
    EXPECT_EQ(scanner.match_count(), 0);

    int visits = 0;
    EXPECT_TRUE(scanner.scan(pattern, subject,
                             [&visits](const RegexMatcher::Match&) { return ++visits < 2; }));
    EXPECT_EQ(visits, 2);
    // A subject that is not valid UTF-8 makes `scan` fail just as it makes `execute` fail.
    EXPECT_FALSE(scanner.scan(pattern, "\xff", [](const RegexMatcher::Match&) { return true; }));
}

TEST(RegexMatcher, UpdateRowPatternReadsSixCells)
{
    const std::string page = "<table><tr>\r\n      <td>a.png</td>\r\n      <td>\\Skin\\Image\\</td>"
                             "\r\n      <td>1</td>\r\n      <td>2</td>\r\n      "
                             "<td>0123456789ABCDEF0123456789ABCDEF</td>\r\n      "
                             "<td>http://h/a.png</td>\r\n      </tr></table>";
    // Each row break is CR LF plus six spaces, matched literally, and the fifth cell takes only
    // word characters.
    const std::string pattern =
        "<tr>\r\n      <td>(.*?)</td>\r\n      <td>(.*?)</td>\r\n      <td>(.*?)</td>\r\n      "
        "<td>(.*?)</td>\r\n      <td>(\\w*)</td>\r\n      <td>(.*?)</td>\r\n      </tr>";
    RegexMatcher matcher;
    ASSERT_TRUE(matcher.execute(pattern, page));
    ASSERT_EQ(matcher.match_count(), 1);
    EXPECT_EQ(matcher.submatch_text(1, 2), "\\Skin\\Image\\");
    EXPECT_EQ(matcher.submatch_text(1, 5), "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(matcher.submatch_text(1, 6), "http://h/a.png");
}

TEST(RegexMatcher, LongSubjectWithManyMatches)
{
    // About 2 MB holding 10,000 ids among Chinese filler.
    std::string subject;
    const std::string filler(200, 'x');
    for (int i = 0; i < 10000; ++i)
        subject += "中文" + filler + "BV" + std::to_string(100000 + i) + " ";
    // Each piece is 6 + 200 + 2 + 6 + 1 = 215 bytes, so 10,000 of them make 2,150,000.
    ASSERT_GT(subject.size(), 2'000'000u);
    RegexMatcher matcher;
    ASSERT_TRUE(matcher.execute(R"((BV|AV)(\d+))", subject));
    ASSERT_EQ(matcher.match_count(), 10000);
    int position = 0;
    EXPECT_EQ(matcher.submatch_text(10000, 2, &position), "109999");
    // The byte offset of the last group must point back at the same six digits in the subject.
    EXPECT_EQ(subject.substr(static_cast<std::size_t>(position), 6), "109999");
}
