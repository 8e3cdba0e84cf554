/*
 * Parses JSON with JsonDoc and reads the tree back by path: get_text gives a scalar's text as
 * written, get_int an integer from it, and count the number of members or elements. A path joins
 * keys with points and indexes with brackets; an index on an object picks a member by its written
 * order, and a backslash lets a key hold a point or a bracket. parse can also report an error code
 * and a stop position counted in UTF-16 code units, and a failed parse leaves the document empty.
 * Other tests cover escapes, duplicate and colliding keys, deep nesting, set_null, clear and
 * moves.
 */
#include "data/json_doc.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The three answers for one path, so a case can check them together.
struct Reading
{
    std::string text;
    int number;
    int count;
};

Reading read(const JsonDoc& doc, const std::string& path)
{
    return {doc.get_text(path), doc.get_int(path), doc.count(path)};
}

} // namespace

TEST(JsonDoc, EdgeCases)
{
    struct Case
    {
        const char* name;
        const char* earlier; // parsed first into the same document, or nullptr
        const char* json;
        int error;
        const char* path;
        const char* text;
        int number;
        int count;
    };
    const Case cases[] = {
        {"path with index", nullptr, R"({"data":{"pages":[{"cid":123}]}})", 0, "data.pages[0].cid",
         "123", 123, 0},
        {"real", nullptr, R"({"v":2.75})", 0, "v", "2.75", 2, 0},
        {"absent key", nullptr, R"({"data":{"a":1}})", 0, "data.b", "", 0, 0},
        {"absent array", nullptr, R"({"data":{"a":1}})", 0, "data.list", "", 0, 0},
        {"index on object", nullptr, R"({"b":"first","a":"second"})", 0, "[0]", "first", 0, 0},
        {"index not a number", nullptr, R"({"a":["x","y"]})", 0, "a[one]", "x", 0, 0},
        {"key with a point", nullptr, R"({"a.b":{"c":7}})", 0, R"(a\.b.c)", "7", 7, 0},
        {"single quotes", nullptr, R"({'k':'v','n':'12'})", 0, "k", "v", 0, 0},
        {"single-quoted number text", nullptr, R"({'k':'v','n':'12'})", 0, "n", "12", 12, 0},
        {"lone brace", nullptr, "{", -5, "", "", 0, 0},
        {"unclosed string", nullptr, R"({"a":"text)", -7, "a", "", 0, 0},
        {"tru", nullptr, "tru", -6, "", "", 0, 0},
        {"unicode escape", nullptr, R"({"s":"\u4e2d"})", 0, "s", "\xe4\xb8\xad", 0, 0},
        {"code unit 0 dropped", nullptr, R"({"s":"a\u0000b"})", 0, "s", "ab", 0, 0},
        {"second parse replaces", R"({"old":1,"x":{"y":2}})", R"({"new":3})", 0, "", "", 0, 1},
        {"second parse drops old paths", R"({"old":1,"x":{"y":2}})", R"({"new":3})", 0, "x.y", "",
         0, 0},
    };
    for (const auto& c : cases) {
        JsonDoc doc;
        if (c.earlier != nullptr) {
            ASSERT_TRUE(doc.parse(c.earlier)) << c.name;
        }
        // error starts at 1, which no case expects, so each case proves that parse wrote its code,
        // 0 on success.
        int error = 1;
        EXPECT_EQ(doc.parse(c.json, 1, &error), c.error == 0) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        const Reading r = read(doc, c.path);
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.number, c.number) << c.name;
        EXPECT_EQ(r.count, c.count) << c.name;
    }
}

TEST(JsonDoc, ErrorCodesAndStopPositions)
{
    struct Case
    {
        const char* json;
        int error;
        std::size_t stop; // in UTF-16 code units
    };
    // In these cases, -2 means no value at all, -5 an array or object still open at the end, -7 a
    // string still open, -4 a fault in an object's key, colon or separator, and -6 any other
    // unexpected text. stop is the start of the offending token for -4 and -6, the end of the text
    // for -2, -5 and -7, and the end of the text including trailing blanks on success. Trailing
    // commas are accepted.
    const Case cases[] = {
        {"", -2, 0},
        {" \r\n\t", -2, 4},
        {R"({"a":1})", 0, 7},
        {" [1, 2] ", 0, 8},
        {"  5  ", 0, 5},
        {"[1,]", 0, 4},
        {R"({"a":1,})", 0, 8},
        {"{", -5, 1},
        {R"([1,[2])", -5, 6},
        {R"({"a":{"b":[)", -5, 11},
        {R"("abc)", -7, 4},
        {R"('abc")", -7, 5},
        {R"("abc\")", -7, 6},
        {R"(["\u4e2)", -7, 7},
        {"tru", -6, 0},
        {"[1,tru]", -6, 3},
        {"nul", -6, 0},
        {"True", -6, 0},
        {"1.2.3", -6, 0},
        {"1e5e1", -6, 0},
        {"1+2-3", -6, 0},
        {"-", -6, 0},
        {"[12a]", -6, 1},
        {"[-7x]", -6, 1},
        {"[1 2]", -6, 3},
        {"[,1]", -6, 1},
        {"[1:2]", -6, 2},
        {"[1}", -6, 2},
        {R"({"a":1])", -6, 6},
        {"]", -6, 0},
        {"{} x", -6, 3},
        {"{}{}", -6, 2},
        {R"(["a" "b"])", -6, 5},
        {"{abc:1}", -6, 1},
        {R"({"a" 1})", -4, 5},
        {R"({"a"::1})", -4, 5},
        {R"({"a":1:2})", -4, 6},
        {"{1:2}", -4, 1},
        {"{true:1}", -4, 1},
        {"{[1]:2}", -4, 1},
        {R"({"a":{"b"}})", -4, 9},
        {R"({"a":1 "b":2})", -4, 7},
        {R"({"a"})", -4, 4},
        {R"({"a":})", -4, 5},
        {"{,}", -4, 1},
        {R"({"a",1})", -4, 4},
        // Positions count UTF-16 code units: each CJK character one, U+1F600 two.
        {"{\"\xe4\xb8\xad\xe6\x96\x87\":1, x}", -6, 9},
        {"[\"\xf0\x9f\x98\x80\",x]", -6, 6},
        {"[\"\xff\xfe\",x]", -6, 6},
    };
    for (const auto& c : cases) {
        JsonDoc doc;
        int error = 1;
        std::size_t stop = 99;
        EXPECT_EQ(doc.parse(c.json, 1, &error, &stop), c.error == 0) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
        EXPECT_EQ(stop, c.stop) << c.json;
    }
}

TEST(JsonDoc, PathSyntax)
{
    JsonDoc doc;
    ASSERT_TRUE(doc.parse(R"({
        "data": {
            "pages": [{"cid": 11, "part": "p1"}, {"cid": 22, "part": "p2"}],
            "a.b": {"c": "dot"},
            "x[1]": "bracket",
            "back\\slash": "bs",
            "obj": {"z": "first", "y": "second"},
            "list": [[1, 2], [3, 4]],
            "Pages": "upper"
        },
        "": "empty key"
    })"));
    struct Case
    {
        const char* path;
        const char* text;
        int count;
    };
    // Lenient path rules shown here: empty segments from doubled, leading or trailing points are
    // skipped; an index may run straight into a key; an index takes its leading number after
    // blanks or a plus sign, so [abc] reads as 0 while [] finds nothing; negative or too large
    // indexes find nothing; an unclosed bracket stops the path at the array; a backslash keeps the
    // next character as part of the key; keys match case-sensitively; and a key or index on the
    // wrong kind of value finds nothing.
    const Case cases[] = {
        {"data.pages[1].cid", "22", 0},
        {"data.pages[1]cid", "22", 0},
        {"data..pages[0].cid", "11", 0},
        {".data.pages[0].cid.", "11", 0},
        {"data.pages", "", 2},
        {"data.pages[]", "", 0},
        {"data.pages[-1].cid", "", 0},
        {"data.pages[2].cid", "", 0},
        {"data.pages[abc].cid", "11", 0},
        {"data.pages[ 1].cid", "22", 0},
        {"data.pages[+1].cid", "22", 0},
        {"data.pages[1x].cid", "22", 0},
        {"data.pages[99999999999].cid", "", 0},
        {"data.pages[1", "", 2},
        {R"(data.a\.b.c)", "dot", 0},
        {R"(data.x\[1\])", "bracket", 0},
        {R"(data.back\\slash)", "bs", 0},
        {R"(data.back\slash)", "bs", 0},
        {"data.obj[1]", "second", 0},
        {"data.obj[2]", "", 0},
        {"data.obj.z", "first", 0},
        {"data.list[1][0]", "3", 0},
        {"data.list[1]", "", 2},
        {"data.pages.cid", "", 0},
        {"data.pages[0].cid[0]", "", 0},
        {"data.pages[0].cid.x", "", 0},
        {"data.Pages", "upper", 0},
        {"data.PAGES", "", 0},
        {"[1]", "empty key", 0},
        {"", "", 2},
        {"data", "", 7},
        {"data[0][1].cid", "22", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(doc.get_text(c.path), c.text) << c.path;
        EXPECT_EQ(doc.count(c.path), c.count) << c.path;
    }
}

TEST(JsonDoc, ValuesAndLiterals)
{
    struct Case
    {
        const char* value; // parsed as the element of a one-element array
        const char* text;
        int number;
    };
    // get_text keeps a number's text as written, even with a leading point, a plus sign, leading
    // zeros or trailing junk. get_int truncates reals, clamps exponent forms and quoted numbers to
    // the int range, and lets plain digits overflow, as 2147483648 giving INT_MIN and 4294967297
    // giving 1 show. true and false give 1 and 0, null and containers give empty text, and a
    // string yields its leading number after blanks.
    const Case cases[] = {
        {"1.50", "1.50", 1},
        {"1e3", "1e3", 1000},
        {"-2.9", "-2.9", -2},
        {".5", ".5", 0},
        {"+5", "+5", 5},
        {"007", "007", 7},
        {"2147483647", "2147483647", 2147483647},
        {"2147483648", "2147483648", -2147483647 - 1},
        {"4294967297", "4294967297", 1},
        {"-1", "-1", -1},
        {"99999999999999999999", "99999999999999999999", -1},
        {"1e400", "1e400", 2147483647},
        {"-1e400", "-1e400", -2147483647 - 1},
        {"1e-400", "1e-400", 0},
        {"3e9", "3e9", 2147483647},
        {"1\x02", "1\x02", 1},
        {"-0", "-0", 0},
        {"1-", "1-", 1},
        {"true", "true", 1},
        {"false", "false", 0},
        {"null", "", 0},
        {R"("123abc")", "123abc", 123},
        {R"(" -42 apples")", " -42 apples", -42},
        {R"("abc")", "abc", 0},
        {R"("99999999999")", "99999999999", 2147483647},
        {"[]", "", 0},
        {"{}", "", 0},
    };
    for (const auto& c : cases) {
        JsonDoc doc;
        ASSERT_TRUE(doc.parse(std::string("[") + c.value + "]")) << c.value;
        EXPECT_EQ(doc.get_text("[0]"), c.text) << c.value;
        EXPECT_EQ(doc.get_int("[0]"), c.number) << c.value;
    }
}

TEST(JsonDoc, TopLevelScalar)
{
    JsonDoc doc;
    // A bare number with blanks around it is a whole document, read through the empty path.
    ASSERT_TRUE(doc.parse(" 12.5 "));
    EXPECT_EQ(doc.get_text(""), "12.5");
    EXPECT_EQ(doc.get_int(""), 12);
}

TEST(JsonDoc, StringEscapes)
{
    struct Case
    {
        const char* json;
        int options;
        const char* text;
    };
    const Case cases[] = {
        {R"("a\nb")", 1, "a\r\nb"},
        {R"("\nb")", 1, "\nb"},
        {R"("a\r\nb")", 1, "a\r\nb"},
        {"\"a\r\\nb\"", 1, "a\r\nb"},
        {R"("\n\n")", 1, "\n\r\n"},
        {R"("\t\b\f\r")", 1, "\t\b\f\r"},
        {R"("\/\\\"")", 1, "/\\\""},
        {R"("\x\'")", 1, "\\x\\'"},
        {R"('it"s')", 1, "it\"s"},
        {R"("it's")", 1, "it's"},
        {"\"raw\nline\"", 1, "raw\nline"},
        {R"("\u4E2D\u6587")", 1, "\xe4\xb8\xad\xe6\x96\x87"},
        {R"("\u00e9\u0041")", 1,
         "\xc3\xa9"
         "A"},
        {R"("\ud83d\ude00")", 1, "\xf0\x9f\x98\x80"},
        {R"("\ud83dx")", 1, "\xef\xbf\xbdx"},
        {R"("\ude00\ud83d")", 1, "\xef\xbf\xbd\xef\xbf\xbd"},
        {R"("\u0000")", 1, ""},
        {R"("\u0000\nx")", 1, "\nx"},
        {R"("\u12")", 1, "\\u12"},
        {R"("\u4e2d")", 0, "\\u4e2d"},
        {"\"\xff\xfe\"", 1, "\xff\xfe"},
    };
    for (const auto& c : cases) {
        JsonDoc doc;
        int error = 1;
        ASSERT_TRUE(doc.parse(c.json, c.options, &error)) << c.json << " error " << error;
        EXPECT_EQ(doc.get_text(""), c.text) << c.json;
    }
}

// Strings are scanned several bytes at a time: the closing quote, an escape and the end of the
// text are found at every offset, and bytes that differ from a quote or a backslash only in their
// top bit end nothing.
TEST(JsonDoc, StringsAreCutAtEveryOffset)
{
    // Offsets 0 to 19 put the closing quote, the escape and the end of the text at each position
    // the scanner can meet.
    for (std::size_t before = 0; before < 20; ++before) {
        const std::string head(before, 'a');
        const std::string high = "\xa2\xdc\xa7";
        for (const std::string& quote : {std::string("\""), std::string("'")}) {
            JsonDoc doc;
            const std::string json = "[" + quote + head + high + "\\t" + head + quote + ",1]";
            ASSERT_TRUE(doc.parse(json)) << json;
            EXPECT_EQ(doc.get_text("[0]"), head + high + "\t" + head) << json;
            EXPECT_EQ(doc.get_int("[1]"), 1) << json;
        }
        JsonDoc doc;
        int error = 0;
        // A string cut off after the high bytes must still fail as an unclosed string, -7, at
        // every offset.
        EXPECT_FALSE(doc.parse("[\"" + head + high, 1, &error)) << before;
        EXPECT_EQ(error, -7) << before;
        // The key ends in an escaped quote, so its path is head plus a quote; the value checks the
        // \n rule both at the start and after head.
        ASSERT_TRUE(doc.parse("{\"" + head + "\\\"\":\"\\n" + head + "\\n\\u4e2d\"}"));
        EXPECT_EQ(doc.get_text(head + "\""), "\n" + head + "\r\n\xe4\xb8\xad") << before;
    }
}

TEST(JsonDoc, EscapedKeysAreFoundByTheirDecodedText)
{
    JsonDoc doc;
    // Keys are stored decoded, so a path names them by their UTF-8 text and not by the escapes
    // written in the JSON.
    ASSERT_TRUE(doc.parse(R"({"k\u00e9y":1,"a\/b":2,"\ud83d\ude00":3})"));
    EXPECT_EQ(doc.get_int("k\xc3\xa9y"), 1);
    EXPECT_EQ(doc.get_int("a/b"), 2);
    EXPECT_EQ(doc.get_int("\xf0\x9f\x98\x80"), 3);
}

TEST(JsonDoc, DuplicateKeyReplacesValueAndKeepsPlace)
{
    JsonDoc doc;
    // The repeated key overwrites the first value in its first position and drops the old object,
    // so count stays 2 and [0] reads the later value.
    ASSERT_TRUE(doc.parse(R"({"a":{"deep":1},"b":2,"a":3})"));
    EXPECT_EQ(doc.count(""), 2);
    EXPECT_EQ(doc.get_text("a"), "3");
    EXPECT_EQ(doc.get_text("[0]"), "3");
    EXPECT_EQ(doc.get_text("[1]"), "2");
    EXPECT_EQ(doc.get_text("a.deep"), "");
}

TEST(JsonDoc, ManyMembersAreFoundByKeyAndByOrder)
{
    // Enough keys to grow the member table several times, including keys that differ only
    // outside ASCII.
    std::string json = "{";
    for (int i = 0; i < 1000; ++i)
        json += "\"k" + std::to_string(i) + "\xe4\xb8\xad\":" + std::to_string(i) + ",";
    // This last key differs from the k1 key only in its final byte, so it must become a new member
    // and must not overwrite k1.
    json += "\"k1\xe4\xb8\xae\":-1}";
    JsonDoc doc;
    ASSERT_TRUE(doc.parse(json));
    ASSERT_EQ(doc.count(""), 1001);
    for (int i = 0; i < 1000; ++i) {
        const std::string key = "k" + std::to_string(i) + "\xe4\xb8\xad";
        ASSERT_EQ(doc.get_int(key), i) << key;
        ASSERT_EQ(doc.get_int("[" + std::to_string(i) + "]"), i) << i;
    }
    EXPECT_EQ(doc.get_int("k1\xe4\xb8\xae"), -1);
}

TEST(JsonDoc, DeeplyNestedArraysParseWithoutRecursion)
{
    constexpr int depth = 100000;
    const std::string closed = std::string(depth, '[') + std::string(depth, ']');
    JsonDoc doc;
    int error = 1;
    ASSERT_TRUE(doc.parse(closed, 1, &error));
    EXPECT_EQ(doc.count(""), 1);
    std::string path;
    for (int i = 0; i < depth - 2; ++i)
        path += "[0]";
    // The path of depth-2 indexes reaches the array that holds the innermost empty one, so its
    // count is 1, and one step further gives 0.
    EXPECT_EQ(doc.count(path), 1);
    EXPECT_EQ(doc.count(path + "[0]"), 0);

    // At this depth too, an unclosed array reports -5 and a mismatched closer reports -6.
    EXPECT_FALSE(doc.parse(std::string(depth, '['), 1, &error));
    EXPECT_EQ(error, -5);
    EXPECT_FALSE(doc.parse(std::string(depth, '[') + "}", 1, &error));
    EXPECT_EQ(error, -6);

    std::string objects;
    for (int i = 0; i < depth; ++i)
        objects += "{\"a\":";
    objects += "1" + std::string(depth, '}');
    ASSERT_TRUE(doc.parse(objects, 1, &error));
    EXPECT_EQ(doc.count(""), 1);
}

TEST(JsonDoc, FailedParseLeavesAnEmptyDocument)
{
    JsonDoc doc;
    ASSERT_TRUE(doc.parse(R"({"code":0,"data":[1,2]})"));
    // The second parse fails on an unclosed array, and none of the earlier tree may survive it.
    EXPECT_FALSE(doc.parse(R"({"code":5,"data":[1,2)"));
    EXPECT_EQ(doc.get_text("code"), "");
    EXPECT_EQ(doc.count("data"), 0);
    EXPECT_EQ(doc.count(""), 0);
}

TEST(JsonDoc, SetNull)
{
    struct Case
    {
        const char* name;
        const char* path;
        const char* read_path;
        Reading expected;
    };
    const char* json = R"({"data":{"v":5,"w":"six","pages":[{"cid":1},{"cid":2}]}})";
    // set_null replaces an existing value in place, creates missing objects along a key path and
    // appends them last, and nulls an array element that is in range. It changes nothing when an
    // index is out of range or a key meets a scalar or an array. An index on an object nulls the
    // member in that position, and the empty path nulls the root.
    const Case cases[] = {
        {"existing value keeps its place", "data.v", "data[0]", {"", 0, 0}},
        {"neighbour untouched", "data.v", "data[1]", {"six", 0, 0}},
        {"member count unchanged", "data.v", "data", {"", 0, 3}},
        {"missing objects are created", "data.x.y.z", "data.x.y", {"", 0, 1}},
        {"created member is last", "data.x.y.z", "data", {"", 0, 4}},
        {"array element", "data.pages[0]", "data.pages", {"", 0, 2}},
        {"array element is null", "data.pages[0]", "data.pages[0].cid", {"", 0, 0}},
        {"index out of range changes nothing", "data.pages[5].x", "data.pages", {"", 0, 2}},
        {"key on a scalar changes nothing", "data.v.x", "data.v", {"5", 5, 0}},
        {"key on an array changes nothing", "data.pages.x", "data.pages", {"", 0, 2}},
        {"index on object", "data[1]", "data.w", {"", 0, 0}},
        {"empty path nulls the root", "", "data.v", {"", 0, 0}},
        {"root is null", "", "", {"", 0, 0}},
    };
    for (const auto& c : cases) {
        JsonDoc doc;
        ASSERT_TRUE(doc.parse(json));
        doc.set_null(c.path);
        const Reading r = read(doc, c.read_path);
        EXPECT_EQ(r.text, c.expected.text) << c.name;
        EXPECT_EQ(r.number, c.expected.number) << c.name;
        EXPECT_EQ(r.count, c.expected.count) << c.name;
    }
}

TEST(JsonDoc, SetNullAddsManyMembers)
{
    JsonDoc doc;
    ASSERT_TRUE(doc.parse(R"({"keep":1})"));
    // Each call appends one member holding a one-member object, so 500 calls grow the root from 1
    // to 501 members in call order, and [500] is k499.
    for (int i = 0; i < 500; ++i)
        doc.set_null("k" + std::to_string(i) + ".x");
    EXPECT_EQ(doc.count(""), 501);
    EXPECT_EQ(doc.get_int("keep"), 1);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(doc.count("k" + std::to_string(i)), 1) << i;
    EXPECT_EQ(doc.count("[500]"), 1);
}

TEST(JsonDoc, ClearAndFreshDocument)
{
    JsonDoc doc;
    // A fresh document has no root: the empty path gives empty text and count 0.
    EXPECT_EQ(doc.get_text(""), "");
    EXPECT_EQ(doc.count(""), 0);

    ASSERT_TRUE(doc.parse(R"({"a":{"b":1}})"));
    doc.clear();
    EXPECT_EQ(doc.get_int("a.b"), 0);
    EXPECT_EQ(doc.count(""), 0);

    // Writing into a document without a root starts a new object.
    doc.set_null("x.y");
    EXPECT_EQ(doc.count(""), 1);
    EXPECT_EQ(doc.count("x"), 1);
}

TEST(JsonDoc, MovedDocumentKeepsItsTree)
{
    JsonDoc first;
    ASSERT_TRUE(first.parse(R"({"a":[1,2,3]})"));
    JsonDoc second(std::move(first));
    EXPECT_EQ(second.get_int("a[2]"), 3);
    first = std::move(second);
    EXPECT_EQ(first.count("a"), 3);
}

TEST(JsonDoc, KeysSharingOneHashStayCorrect)
{
    // "`" (U+0060) and "Ł" (U+0141) add the same amount to the key hash at any position, so the
    // 2^16 keys spelt from them share one hash and one bucket.
    constexpr int letters = 16;
    // Spells bit i of bits as the two-byte letter when it is set and as a backtick when it is
    // clear, so keys of 16 letters have mixed byte lengths.
    const auto key_of = [](int bits) {
        std::string key;
        for (int i = 0; i < letters; ++i)
            key += (bits >> i) & 1 ? "\xc5\x81" : "`";
        return key;
    };
    std::string json = "{";
    for (int bits = 0; bits < (1 << letters); ++bits)
        json += "\"" + key_of(bits) + "\":" + std::to_string(bits) + ",";
    // The repeated key_of(5) must replace member 5 in place, so [5] reads -5 and [6] still reads
    // 6, even with every key in one bucket.
    json += "\"" + key_of(5) + "\":-5}";
    JsonDoc doc;
    ASSERT_TRUE(doc.parse(json));
    EXPECT_EQ(doc.count(""), 1 << letters);
    EXPECT_EQ(doc.get_int(key_of(0)), 0);
    EXPECT_EQ(doc.get_int(key_of(5)), -5);
    EXPECT_EQ(doc.get_int("[5]"), -5);
    EXPECT_EQ(doc.get_int(key_of((1 << letters) - 1)), (1 << letters) - 1);
    EXPECT_EQ(doc.get_int("[6]"), 6);
}
