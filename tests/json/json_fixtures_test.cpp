/*
 * Checks JsonDoc against recorded JSON answers kept as fixture files. read_fixture loads a whole
 * file in binary mode, so bytes such as CR LF reach the parser unchanged. One test parses every
 * .json file in the fixture folder. A table-driven test reads the text, integer and element count
 * at dotted, indexed paths. A third test checks that escape sequences in strings read back
 * decoded, and it parses two files into one JsonDoc.
 */
#include "data/json_doc.h"
#include "support/test_paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// A file that cannot be opened gives an empty string, because the iterator range is then empty;
// EveryFixtureParses relies on this to flag unreadable fixtures.
std::string read_fixture(const std::string& name)
{
    std::ifstream in(fixture_path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(JsonDocFixtures, EveryFixtureParses)
{
    int parsed = 0;
    // fixture_path("") names the folder itself. The directory iteration order is unspecified, so
    // no check depends on which file comes first.
    for (const auto& entry : std::filesystem::directory_iterator(fixture_path(""))) {
        // Files without the .json extension are skipped and are not counted toward the minimum
        // below.
        if (entry.path().extension() != ".json")
            continue;
        const std::string text = read_fixture(entry.path().filename().string());
        ASSERT_FALSE(text.empty()) << entry.path();
        JsonDoc doc;
        // error appears only in the failure message; stop must end above zero after a successful
        // parse.
        int error = 1;
        std::size_t stop = 0;
        EXPECT_TRUE(doc.parse(text, 1, &error, &stop)) << entry.path() << " error " << error;
        // An empty path names the root, which must hold at least one member or element in every
        // fixture.
        EXPECT_GT(doc.count(""), 0) << entry.path();
        EXPECT_GT(stop, 0u) << entry.path();
        ++parsed;
    }
    // The recorded answers are all there (more may be added).
    EXPECT_GE(parsed, 15);
}

TEST(JsonDocFixtures, RealPaths)
{
    struct Case
    {
        const char* file;
        const char* path;
        // The expected get_text result. Arrays read as empty text, and numbers and booleans read
        // back as spelled in the source, for example "30.303" and "true".
        const char* text;
        // The expected get_int result. A fractional value yields its whole part ("30.303" gives
        // 30, "172.4" gives 172), "true" gives 1, and non-numeric text such as "--" or "video"
        // gives 0.
        int number;
        // The expected element count. Scalars give 0, and so does an empty array, as the data of
        // music_search_empty_result.json shows.
        int count;
    };
    // Paths join keys with dots and pick elements with [n]. A key containing spaces, such as "get
    // upuser live status", is looked up as written.
    const Case cases[] = {
        {"view.json", "code", "0", 0, 0},
        {"view.json", "data.title",
         "\xe5\xbd\x93\xe6\x88\x91\xe7\xbb\x99\xe6\x8b\x9c\xe5\xb9\xb4\xe7\xa5\xad\xe7\x9a\x84\xe5"
         "\xbf\xab\xe6\x9d\xbf\xe5\x8a\xa0\xe4\xba\x86\xe7\x94\xb5\xe9\x9f\xb3\xe9\x85\x8d\xe4\xb9"
         "\x90\xe2\x80\xa6",
         0, 0},
        {"view.json", "data.pages[0].cid", "146044693", 146044693, 0},
        {"view.json", "data.pages", "", 0, 1},
        {"view.json", "data.stat.like", "161270", 161270, 0},
        {"view_multipart.json", "data.pages", "", 0, 10},
        {"view_multipart.json", "data.pages[9].cid", "270380", 270380, 0},
        {"view_multipart.json", "data.pages[9].part", "Gadna poroda", 0, 0},
        {"playurl_dash.json", "data.dash.video[0].id", "80", 80, 0},
        {"playurl_dash.json", "data.dash.video", "", 0, 8},
        {"playurl_dash.json", "data.dash.audio[2].id", "30216", 30216, 0},
        {"playurl_dash.json", "data.dash.video[0].frameRate", "30.303", 30, 0},
        {"playurl_dash.json", "data.accept_quality[6]", "16", 16, 0},
        {"search_all_v2.json", "data.result[8].result_type", "video", 0, 0},
        {"search_all_v2.json", "data.result[8].data", "", 0, 3},
        {"search_all_v2.json", "data.result[8].data[0].title",
         "\xe3\x80\x90<em class=\"keyword\">\xe6\xb4\x9b\xe5\xa4\xa9\xe4\xbe\x9d</em>\xe3\x80\x91"
         "2020.7.12<em class=\"keyword\">\xe6\xb4\x9b\xe5\xa4\xa9\xe4\xbe\x9d</"
         "em>\xe7\x94\x9f\xe6\x97\xa5\xe4\xbc\x9a",
         0, 0},
        {"search_all_v2.json", "data.result[8].data[0].bvid", "BV1Hk4y1B7Cx", 0, 0},
        {"search_all_v2.json", "data.result[8].data[2].play", "746480", 746480, 0},
        {"search_all_v2.json", "data.cost_time.get upuser live status", "0.002325", 0, 0},
        {"wallpaper_list.json", "data", "", 0, 10},
        {"wallpaper_list.json", "data[0].url",
         "http://p8.qhimg.com/bdr/__85/t01cc86871431f07af8.jpg", 0, 0},
        {"wallpaper_list.json", "data[9].id", "2018586", 2018586, 0},
        {"wallpaper_list.json", "total", "10000", 10000, 0},
        {"wallpaper_categories.json", "data[17].name", "\xe6\x96\x87\xe5\xad\x97\xe6\x8e\xa7", 0,
         0},
        {"music_search.json", "code", "200", 200, 0},
        {"music_search.json", "data", "", 0, 10},
        {"music_search.json", "data[0].title", "\xe5\xaf\xbb\xe6\xb0\xb4\xe7\x9a\x84\xe9\xb1\xbc",
         0, 0},
        {"music_search.json", "data[0].link", "http://www.kuwo.cn/yinyue/3177952", 0, 0},
        {"music_search.json", "data[0].lrc", "", 0, 0},
        {"music_search_empty_result.json", "data", "", 0, 0},
        {"nav.json", "data.level_info.next_exp", "--", 0, 0},
        {"nav.json", "data.level_info.current_exp", "52689", 52689, 0},
        {"nav.json", "data.money", "172.4", 172, 0},
        {"nav.json", "data.isLogin", "true", 1, 0},
        {"nav_signed_out.json", "code", "-101", -101, 0},
        {"coin_log.json", "data.list", "", 0, 13},
        {"coin_log.json", "data.list[0].delta", "-1", -1, 0},
        {"login_log.json", "data.list[0].status", "true", 1, 0},
        {"qrcode_getLoginInfo_minus4_not_scanned.json", "data", "-4", -4, 0},
        {"qrcode_getLoginUrl.json", "data.oauthKey", "c32521bfef22bf0f23f81f9539f34b66", 0, 0},
    };
    // Each case reparses its file into a new JsonDoc, so no state carries over from one case to
    // the next.
    for (const auto& c : cases) {
        JsonDoc doc;
        // ASSERT ends the whole test at the first fixture that fails to parse, so the lookups
        // below never run on an empty document.
        ASSERT_TRUE(doc.parse(read_fixture(c.file))) << c.file;
        EXPECT_EQ(doc.get_text(c.path), c.text) << c.file << " " << c.path;
        EXPECT_EQ(doc.get_int(c.path), c.number) << c.file << " " << c.path;
        EXPECT_EQ(doc.count(c.path), c.count) << c.file << " " << c.path;
    }
}

TEST(JsonDocFixtures, EscapesInRealAnswers)
{
    JsonDoc doc;
    ASSERT_TRUE(doc.parse(read_fixture("playurl_dash.json")));
    const std::string address = doc.get_text("data.dash.video[0].baseUrl");
    // rfind with start position 0 can only match at the beginning, so this is a prefix check.
    EXPECT_EQ(address.rfind("https://xy113x200x108x47xy.mcdn.bilivideo.cn:4483/upgcxcode/", 0), 0u);
    // Finding '=' and '&' as plain characters shows they read back literally in the decoded
    // string.
    EXPECT_NE(address.find("=&og=hw&oi=3028829496&tag=&nbs=1&"), std::string::npos) << address;

    // The test relies on a second parse replacing the earlier document, so the paths below refer
    // to search_all_v2.json only.
    ASSERT_TRUE(doc.parse(read_fixture("search_all_v2.json")));
    const std::string description = doc.get_text("data.result[8].data[0].description");
    // The description must contain a real carriage return and line feed between the surrounding
    // characters.
    EXPECT_NE(description.find("\xe6\x9d\xa5\xe3\x80\x82\r\n\xe5\xa4\xa7"), std::string::npos);
    // No backslash-n pair from the source escape may remain in the text.
    EXPECT_EQ(description.find("\\n"), std::string::npos);
}
