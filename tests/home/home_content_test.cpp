#include "app/content_service.h"
#include "data/md5.h"
#include "home/home_content.h"
#include "home/picture_cache.h"
#include "support/content_tree.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct Picture
{
    std::string address;
    std::string md5;
};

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

TEST(HomeContent, LoadsAndCachesThreeItems)
{
    ContentTree tree;
    tree.put("images/a.png", "picture a");
    tree.put("images/b.jpg", "picture b");
    tree.put("images/c.png", "picture c");
    // Absolute addresses and one relative to the service.
    const std::string answer =
        "[" +
        item_json({tree.http_url("images/a.png"), md5_hex("picture a")}, "first", "4278190335") +
        "," + item_json({tree.http_url("images/b.jpg"), ""}, "second", "\"255\"") + "," +
        item_json({"images/c.png", md5_hex("picture c")}, "third", "0") + "]";
    tree.put("functions/Get_Advertising/1.txt", answer);
    TempDir run;
    const std::string folder = home_picture_folder(run.path().string());
    StatusLog status;

    const auto items = run_home_stage(HomeList::Carousel, ContentService(tree.http_base()), folder,
                                      status.callback());

    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].title, "first");
    EXPECT_EQ(items[0].url, "https://example.org/first");
    EXPECT_EQ(items[0].image, "picture a");
    EXPECT_EQ(items[0].color, static_cast<int>(4278190335u));
    EXPECT_EQ(items[1].image, "picture b");
    EXPECT_EQ(items[1].color, 255);
    EXPECT_EQ(items[2].image, "picture c");
    EXPECT_EQ(file_text(folder + "a.png"), "picture a");
    EXPECT_EQ(file_text(folder + "b.jpg"), "picture b");
    EXPECT_EQ(file_text(folder + "c.png"), "picture c");
    const std::vector<std::string> expected = {"正在读取首页轮播数据",   "正在加载首页轮播数据",
                                               "正在加载轮播数据 [33%",  "正在加载轮播数据 [67%",
                                               "正在加载轮播数据 [100%", "首页轮播数据加载完成"};
    EXPECT_EQ(status.texts, expected);
}

TEST(HomeContent, PictureTextListHasItsOwnTexts)
{
    ContentTree tree;
    tree.put("images/a.png", "picture a");
    tree.put("functions/Get_Advertising/2.txt",
             "[" + item_json({"images/a.png", ""}, "entry", "1") + "]");
    TempDir run;
    StatusLog status;

    const auto items = run_home_stage(HomeList::PictureText, ContentService(tree.file_base()),
                                      home_picture_folder(run.path().string()), status.callback());

    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].image, "picture a");
    const std::vector<std::string> expected = {"正在读取首页图文数据", "正在加载首页图文数据",
                                               "正在加载图文数据 100%", "首页图文数据加载完成"};
    EXPECT_EQ(status.texts, expected);
}

TEST(HomeContent, CachedPictureIsFetchedOnlyWhenItsDigestDiffers)
{
    const std::string cached = "cached picture";
    const std::string served = "served picture";
    struct Case
    {
        const char* name;
        bool cached;
        std::string md5;
        const char* served_as; // "" empty body, nullptr missing on the server
        int fetches;
        std::string image;
    };
    const Case cases[] = {
        {"matching digest", true, md5_hex(cached), "x", 0, cached},
        {"lower-case digest", true, md5_hex(cached, false), "x", 1, served},
        {"changed picture", true, md5_hex(served), "x", 1, served},
        {"empty answer keeps the cache", true, md5_hex(served), "", 1, cached},
        {"failed fetch keeps the cache", true, md5_hex(served), nullptr, 1, cached},
        {"empty answer, nothing cached", false, md5_hex(served), "", 1, ""},
        {"failed fetch, nothing cached", false, md5_hex(served), nullptr, 1, ""},
    };
    for (const auto& c : cases) {
        ContentTree tree;
        if (c.served_as != nullptr)
            tree.put("images/p.png", *c.served_as == 0 ? "" : served);
        TempDir run;
        const std::string folder = home_picture_folder(run.path().string());
        if (c.cached) {
            fs::create_directories(folder);
            std::ofstream(folder + "p.png") << cached;
        }
        const std::string answer = "[" + item_json({"images/p.png", c.md5}, "t", "0") + "]";

        const auto items = load_home_items(HomeList::Carousel, answer, folder,
                                           ContentService(tree.http_base()), [](const auto&) {});

        ASSERT_EQ(items.size(), 1u) << c.name;
        EXPECT_EQ(items[0].image, c.image) << c.name;
        EXPECT_EQ(tree.requests("images/p.png"), c.fetches) << c.name;
        EXPECT_EQ(fs::exists(folder + "p.png"), c.cached || !c.image.empty()) << c.name;
    }
}

TEST(HomeContent, PictureNamesCannotLeaveTheCacheFolder)
{
    ContentTree tree;
    tree.put("images/evil.png", "evil");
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
        EXPECT_TRUE(path.starts_with(folder) || path + "/" == folder ||
                    folder.starts_with(path + "/"))
            << path;
        if (path.starts_with(folder)) {
            EXPECT_TRUE(entry.is_regular_file()) << path;
        }
    }
}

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

TEST(HomeContent, VersionPictureIsFetchedOnce)
{
    ContentTree tree;
    tree.put("values/loginimg.txt", "images/login.png");
    tree.put("images/login.png", "first picture");
    TempDir run;
    const ContentService service(tree.http_base());

    EXPECT_EQ(version_picture(service, run.path().string()), "first picture");
    tree.put("images/login.png", "second picture");
    EXPECT_EQ(version_picture(service, run.path().string()), "first picture");
    EXPECT_EQ(tree.requests("images/login.png"), 1);
    EXPECT_EQ(file_text(run / "Skin/Image/login.png"), "first picture");
}
