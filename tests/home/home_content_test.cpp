/*
 * Drives home-page list loading against a served content tree. run_home_stage reads a list's
 * answer, resolves each picture address (absolute or relative to the service) and keeps pictures
 * in a cache folder. It reports status texts as it goes. load_home_items is handed the answer text
 * directly. Its cases cover when a cached picture is replaced, that cache file names stay inside
 * their folder, and that answers which are not JSON give nothing. version_picture keeps the login
 * picture under Skin/Image once a fetch succeeds.
 */
#include "data/md5.h"
#include "home/home_content.h"
#include "home/picture_cache.h"
#include "services/content_service.h"
#include "support/content_tree.h"
#include "support/faulty_answer.h"
#include "support/test_picture.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct Picture
{
    std::string address;
    std::string md5;
};

// The color is pasted in unquoted, so a case can pass either a JSON number or a quoted string.
std::string item_json(const Picture& picture, const std::string& title, const std::string& color)
{
    return "{\"imgurl\":\"" + picture.address + "\",\"md5\":\"" + picture.md5 + "\",\"title\":\"" +
           title + "\",\"url\":\"https://example.org/" + title + "\",\"color\":" + color + "}";
}

// Records every status text in order.
struct StatusLog
{
    std::vector<std::string> texts;
    std::function<void(const std::string&)> callback()
    {
        return [this](const std::string& text) { texts.push_back(text); };
    }
};

} // namespace

// Three items are loaded: one with a digest, one without, and one whose address is relative to the
// service. The color 4278190335 is outside int's range and comes back as its int conversion. The
// quoted "255" still reads as 255. With three pictures the progress texts read 33, 67 and 100
// percent.
TEST(HomeContent, LoadsAndCachesThreeItems)
{
    const std::string a = test_picture(1), b = test_picture(2), c = test_picture(3);
    ContentTree tree;
    tree.put("images/a.png", a);
    tree.put("images/b.jpg", b);
    tree.put("images/c.png", c);
    // Absolute addresses and one relative to the service.
    const std::string answer =
        "[" + item_json({tree.http_url("images/a.png"), md5_hex(a)}, "first", "4278190335") + "," +
        item_json({tree.http_url("images/b.jpg"), ""}, "second", "\"255\"") + "," +
        item_json({"images/c.png", md5_hex(c)}, "third", "0") + "]";
    // The carousel's answer is read from list 1; the picture-text list's comes from 2.txt below.
    tree.put("functions/Get_Advertising/1.txt", answer);
    TempDir run;
    const std::string folder = home_picture_folder(run.path().string());
    StatusLog status;

    const auto items = run_home_stage(HomeList::Carousel, ContentService(tree.http_base()), folder,
                                      status.callback());

    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].title, "first");
    EXPECT_EQ(items[0].url, "https://example.org/first");
    EXPECT_EQ(items[0].image, a);
    EXPECT_EQ(items[0].color, static_cast<int>(4278190335u));
    EXPECT_EQ(items[1].image, b);
    EXPECT_EQ(items[1].color, 255);
    EXPECT_EQ(items[2].image, c);
    EXPECT_EQ(file_text(folder + "a.png"), a);
    EXPECT_EQ(file_text(folder + "b.jpg"), b);
    EXPECT_EQ(file_text(folder + "c.png"), c);
    const std::vector<std::string> expected = {"正在读取首页轮播数据",   "正在加载首页轮播数据",
                                               "正在加载轮播数据 [33%",  "正在加载轮播数据 [67%",
                                               "正在加载轮播数据 [100%", "首页轮播数据加载完成"};
    EXPECT_EQ(status.texts, expected);
}

TEST(HomeContent, PictureTextListHasItsOwnTexts)
{
    ContentTree tree;
    tree.put("images/a.png", test_picture(1));
    tree.put("functions/Get_Advertising/2.txt",
             "[" + item_json({"images/a.png", ""}, "entry", "1") + "]");
    TempDir run;
    StatusLog status;

    // file_base serves the same tree from files instead of over HTTP.
    const auto items = run_home_stage(HomeList::PictureText, ContentService(tree.file_base()),
                                      home_picture_folder(run.path().string()), status.callback());

    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].image, test_picture(1));
    const std::vector<std::string> expected = {"正在读取首页图文数据", "正在加载首页图文数据",
                                               "正在加载图文数据 100%", "首页图文数据加载完成"};
    EXPECT_EQ(status.texts, expected);
}

// In each case the cache may already hold one picture while the server offers another. A matching
// digest keeps the cache without any fetch. No digest, or the served picture's own digest,
// replaces it. A lower-case digest, a digest of something else, non-picture text, an empty body, a
// missing file, a cut-short body and an error page all leave the cache as it was. Where nothing
// was cached and the fetch fails, the item has no image.
TEST(HomeContent, CachedPictureIsReplacedOnlyByAWholePictureWithItsDigest)
{
    const std::string cached = test_picture(10);
    const std::string served = test_picture(200);
    const std::string text = "no picture";
    struct Case
    {
        const char* name;
        bool cached;
        std::string md5;
        std::string address; // below the service; the cache file has its last name
        int fetches;
        std::string image;
    };
    const Case cases[] = {
        {"matching digest", true, md5_hex(cached), "images/p.png", 0, cached},
        {"changed picture", true, md5_hex(served), "images/p.png", 1, served},
        {"no digest takes any picture", true, "", "images/p.png", 1, served},
        {"lower-case digest never matches", true, md5_hex(served, false), "images/p.png", 1,
         cached},
        {"another digest keeps the cache", true, md5_hex(text), "images/p.png", 1, cached},
        {"no picture keeps the cache", true, md5_hex(text), "images/text.png", 1, cached},
        {"empty answer keeps the cache", true, md5_hex(served), "images/empty.png", 1, cached},
        {"missing file keeps the cache", true, md5_hex(served), "images/none.png", 1, cached},
        {"cut short keeps the cache", true, md5_hex(served), "faults/cut-short/p.png", 1, cached},
        {"error page keeps the cache", true, "", "faults/error-page/p.png", 1, cached},
        {"cut short, nothing cached", false, "", "faults/cut-short/p.png", 1, ""},
        {"error page, nothing cached", false, "", "faults/error-page/p.png", 1, ""},
    };
    for (const auto& c : cases) {
        ContentTree tree;
        tree.put("images/p.png", served);
        tree.put("images/text.png", text);
        tree.put("images/empty.png", "");
        TempDir run;
        const std::string folder = home_picture_folder(run.path().string());
        // The cache file takes the address's last name, so "faults/cut-short/p.png" is cached as
        // p.png in the folder.
        const std::string cache = folder + fs::path(c.address).filename().string();
        if (c.cached) {
            fs::create_directories(folder);
            std::ofstream(cache) << cached;
        }
        const std::string answer = "[" + item_json({c.address, c.md5}, "t", "0") + "]";

        const auto items = load_home_items(HomeList::Carousel, answer, folder,
                                           ContentService(tree.http_base()), [](const auto&) {});

        ASSERT_EQ(items.size(), 1u) << c.name;
        EXPECT_EQ(items[0].image, c.image) << c.name;
        // Counts requests the tree received for that address: 0 when the cached picture's digest
        // matched.
        EXPECT_EQ(tree.requests(c.address), c.fetches) << c.name;
        EXPECT_EQ(file_text(cache), c.image) << c.name;
    }
}

// Every address climbs with "..". The third uses backslashes, which reach the loader as single
// backslashes after C++ and JSON unescaping. None may create or write anything outside the cache
// folder.
TEST(HomeContent, PictureNamesCannotLeaveTheCacheFolder)
{
    ContentTree tree;
    tree.put("images/evil.png", test_picture(9));
    TempDir run;
    const std::string folder = home_picture_folder(run.path().string());
    // Each address names a picture the server has, through a path that climbs upward.
    const std::string answer = "[" + item_json({tree.http_url("images/x/.."), ""}, "a", "0") + "," +
                               item_json({"images/x/../evil.png", ""}, "b", "0") + "," +
                               item_json({"images\\\\..\\\\..\\\\evil.png", ""}, "c", "0") + "]";

    load_home_items(HomeList::Carousel, answer, folder, ContentService(tree.http_base()),
                    [](const auto&) {});

    // The run directory holds nothing but the cache folder, which holds only plain files.
    for (const auto& entry : fs::recursive_directory_iterator(run.path())) {
        const std::string path = entry.path().string();
        // Allowed entries are the cache folder itself, its parents inside the run directory, and
        // what lies inside it.
        EXPECT_TRUE(path.starts_with(folder) || path + "/" == folder ||
                    folder.starts_with(path + "/"))
            << path;
        if (path.starts_with(folder)) {
            EXPECT_TRUE(entry.is_regular_file()) << path;
        }
    }
}

// An empty answer, HTML and truncated JSON give no items and no status text at all. An empty array
// also gives no items but still reports that loading finished.
TEST(HomeContent, AnswerThatIsNotJsonGivesNothing)
{
    struct Case
    {
        const char* answer;
        std::vector<std::string> status;
    };
    const Case cases[] = {
        {"", {}},
        {"<html>Not Found</html>", {}},
        {"[{\"imgurl\":", {}},
        {"[]", {"首页轮播数据加载完成"}},
    };
    TempDir run;
    // A file service under the run directory with no content in it.
    const ContentService service("file://" + run.path().string() + "/Content/");
    for (const auto& c : cases) {
        StatusLog status;
        const auto items =
            load_home_items(HomeList::Carousel, c.answer, home_picture_folder(run.path().string()),
                            service, status.callback());
        EXPECT_TRUE(items.empty()) << c.answer;
        EXPECT_EQ(status.texts, c.status) << c.answer;
    }
}

// The login picture's address is read from values/loginimg.txt. The first call fetches it and
// stores it at Skin/Image/login.png. The second call returns that stored copy even though the
// server now has another picture, so only one request is made.
TEST(HomeContent, VersionPictureIsFetchedOnce)
{
    ContentTree tree;
    tree.put("values/loginimg.txt", "images/login.png");
    tree.put("images/login.png", test_picture(1));
    TempDir run;
    const ContentService service(tree.http_base());

    EXPECT_EQ(version_picture(service, run.path().string()), test_picture(1));
    tree.put("images/login.png", test_picture(2));
    EXPECT_EQ(version_picture(service, run.path().string()), test_picture(1));
    EXPECT_EQ(tree.requests("images/login.png"), 1);
    EXPECT_EQ(file_text(run / "Skin/Image/login.png"), test_picture(1));
}

// A failed fetch returns an empty picture and stores no file. The next call fetches again, which
// is why each address is requested twice.
TEST(HomeContent, VersionPictureThatFailsIsNotKept)
{
    for (const std::string address :
         {"faults/error-page/login.png", "faults/cut-short/login.png"}) {
        ContentTree tree;
        tree.put("values/loginimg.txt", address);
        TempDir run;
        const ContentService service(tree.http_base());

        EXPECT_EQ(version_picture(service, run.path().string()), "") << address;
        EXPECT_EQ(version_picture(service, run.path().string()), "") << address;
        EXPECT_EQ(tree.requests(address), 2) << address << ": fetched again at the next start";
        EXPECT_FALSE(fs::exists(run / "Skin/Image/login.png")) << address;
    }
}
