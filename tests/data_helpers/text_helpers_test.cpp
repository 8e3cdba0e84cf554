/*
 * Tests the text helpers: timestamps as text, durations, trailing-slash removal, `text_between`,
 * Base64, and two ways of making a title fit a file name. `ScopedTimeZone` switches the TZ
 * variable for one case so that time zone rules can be checked, and restores it when the case
 * ends.
 */
#include "data/text_helpers.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Sets the process time zone for one test and puts the previous one back afterwards.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        // The old value is copied because the pointer `getenv` returns may not survive a later
        // `setenv`.
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        // This restores the previous TZ, or removes it if none was set. `tzset` makes the C
        // library reread the zone.
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

std::string repeated(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

} // namespace

TEST(UnixTimeText, TenDigitsShowUtc8WallTimeInAnyZone)
{
    struct Case
    {
        const char* zone;
        const char* timestamp;
        const char* text;
    };
    // Ten-digit seconds are shown at UTC+8 whatever TZ is, with two-digit fields. For example,
    // 1614219630 is 02:20:30 UTC and shows as 10:20:30, and 0 shows as 08:00:00.
    const Case cases[] = {
        {"America/New_York", "1614219630", "2021-02-25 10:20:30"},
        {"America/New_York", "1612491630", "2021-02-05 10:20:30"},
        {"UTC0", "1614219630", "2021-02-25 10:20:30"},
        {"UTC0", "0000000000", "1970-01-01 08:00:00"},
        {"EST5", "9999999999", "2286-11-21 01:46:39"},
    };
    for (const auto& c : cases) {
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(unix_time_text(c.timestamp), c.text) << c.timestamp << " in " << c.zone;
    }
}

TEST(UnixTimeText, MillisecondsShowLocalTimeWithoutLeadingZeros)
{
    struct Case
    {
        const char* zone;
        const char* timestamp;
        const char* text;
    };
    // Other lengths are read as milliseconds and shown in the local zone, without leading zeros in
    // month and day. For example, 1612491630000 in EST5 is 02:20:30 UTC minus five hours, so
    // 21:20:30 on Feb 4. Leading zero digits are accepted. Anything past 8640000000000000, a
    // negative number or a non-digit gives "".
    const Case cases[] = {
        {"CST-8", "1614219630000", "2021-2-25 10:20:30"},
        {"CST-8", "1612491630999", "2021-2-5 10:20:30"},
        {"EST5", "1612491630000", "2021-2-4 21:20:30"},
        {"UTC0", "0", "1970-1-1 00:00:00"},
        {"UTC0", "00000000000000000000001612491630000", "2021-2-5 02:20:30"},
        // Past the last moment a date can hold, or not a number at all.
        {"UTC0", "8640000000000001", ""},
        {"UTC0", "99999999999999999999", ""},
        {"UTC0", "", ""},
        {"UTC0", "16144a0000000", ""},
        {"UTC0", "-1", ""},
        {"UTC0", "16142196x0", ""},
    };
    for (const auto& c : cases) {
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(unix_time_text(c.timestamp), c.text) << c.timestamp << " in " << c.zone;
    }
}

TEST(DurationText, MinutesAndSecondsWithoutHours)
{
    // Minutes are never folded into hours: 3725 s is 62 minutes 5 seconds. Minutes are at least
    // two digits.
    const std::pair<long long, const char*> cases[] = {
        {0, "00:00"},  {5, "00:05"},   {59, "00:59"},   {60, "01:00"},
        {65, "01:05"}, {600, "10:00"}, {3725, "62:05"}, {6000, "100:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(duration_text(seconds), text) << seconds;
}

TEST(WithoutTrailingSlashes, CutsOnlyTheSlashesAtTheEnd)
{
    // Every trailing slash goes, so an all-slash text becomes "".
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"https://www.bilibili.com//", "https://www.bilibili.com"},
        {"/a/b/", "/a/b"},
        {"///", ""},
        {"", ""},
    };
    for (const auto& [text, cut] : cases)
        EXPECT_EQ(without_trailing_slashes(text), cut) << text;
}

TEST(TextBetween, CutsBetweenMarkers)
{
    struct Case
    {
        const char* name;
        const char* source;
        const char* left;
        const char* right;
        long long start;
        bool ignore_case;
        const char* result;
    };
    // `start` is a 1-based position where the search for the left marker begins, and values below
    // one count from the first character. For example, in "[1][2]" start 2 skips the first "[" and
    // gives "2". "#引号" in a marker stands for a double quote. Either marker missing, or the right
    // one only before the left, gives "".
    const Case cases[] = {
        {"plain", "a[x]b", "[", "]", 1, false, "x"},
        {"missing right marker", "a[xyz", "[", "]", 1, false, ""},
        {"missing left marker", "axyz]", "[", "]", 1, false, ""},
        {"right marker only before left", "]a[x", "[", "]", 1, false, ""},
        {"start skips first pair", "[1][2]", "[", "]", 2, false, "2"},
        {"start past the end", "[1]", "[", "]", 9, false, ""},
        {"start below one counts from the start", "[1]", "[", "]", 0, false, "1"},
        {"exact case by default", "Updating:[x]", "updating:[", "]", 1, false, ""},
        {"ignored case", "Updating:[x]", "updating:[", "]", 1, true, "x"},
        {"quote marker", R"(__INITIAL_STATE__={"aid":170001,"bvid")",
         "__INITIAL_STATE__={#引号aid#引号:", ",", 1, false, "170001"},
        {"empty between", "[]", "[", "]", 1, false, ""},
        {"chinese markers", "标题《你好》结束", "《", "》", 1, false, "你好"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_between(c.source, c.left, c.right, c.start, c.ignore_case), c.result)
            << c.name;
}

TEST(Base64Encode, StandardAlphabetWithPaddingOnOneLine)
{
    // The output uses padding and has no line breaks: 120 bytes give 160 characters on one line.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {std::string("\x00\xff\xfe\x3e\x3f", 5), "AP/+Pj8="},
        {std::string(120, 'a'), repeated("YWFh", 40)},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(base64_encode(bytes), text) << bytes.size() << " bytes";
}

TEST(FullWidthFileName, ReplacesOnlyForbiddenCharacters)
{
    // Each forbidden ASCII character becomes its full-width form, for example ':' becomes '：' and
    // '?' becomes '？'. Everything else is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"标题: 第一集?", "标题： 第一集？"},
        {R"(a/b\c<d>e*f|g"h)", "a／b＼c＜d＞e＊f｜g＂h"},
        {"plain title 1.mp4", "plain title 1.mp4"},
        {"", ""},
    };
    for (const auto& [text, result] : cases)
        EXPECT_EQ(full_width_file_name(text), result) << text;
}

TEST(SafeFileName, ReplacesOnlyWhatAFileNameCannotHold)
{
    // Letters in any script, emoji, blanks, ASCII ':' and ".." are kept. Slashes, tabs, DEL, C1
    // controls and the direction overrides and isolates become "_", and so does each byte of
    // invalid or overlong UTF-8.
    const std::pair<std::string, std::string> cases[] = {
        {"AbC09中文", "AbC09中文"},
        {"a b-c：d!", "a b-c：d!"},
        {"Imash li surce（live）…", "Imash li surce（live）…"},
        {"a\r\nb", "a__b"},
        {"..", ".."},
        {"a/b\\c", "a_b_c"},
        {"Хоп: часть 1", "Хоп: часть 1"},
        {"हिन्दी गीत", "हिन्दी गीत"},
        {"ひらがな・カタカナ 한국어", "ひらがな・カタカナ 한국어"},
        {"９ｘ😀é", "９ｘ😀é"},
        {"a\tb\x7f", "a_b_"},
        {"a\xc2\x85"
         "b",
         "a_b"}, // a C1 control (next line)
        {"a\xe2\x80\xae"
         "b",
         "a_b"}, // a right-to-left override would show the rest reversed
        {"a\xe2\x81\xa6"
         "b",
         "a_b"},                 // an isolate likewise
        {"\xff\xe4\xb8", "___"}, // broken UTF-8: one "_" per byte
        {"\xc0\xaf", "__"},      // overlong "/"
        {"", ""},
    };
    for (const auto& [text, result] : cases)
        EXPECT_EQ(safe_file_name(text), result) << text;
}
