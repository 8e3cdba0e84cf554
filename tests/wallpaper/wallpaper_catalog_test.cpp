/*
 * Tests WallpaperCatalog against a fake catalogue server. Category and list queries must carry the
 * expected parameters, and each JSON field must land in its Wallpaper member. Answers holding no
 * wallpapers must leave the caller's list as it was, returning unread_wallpaper_list when the
 * answer could not be read and 0 when it was a valid empty list. The last test uses a listener
 * that never answers. It shows that all requests made through one for_action copy share a single
 * time limit and mark only that copy unreached, while later copies get their own limit.
 */
#include "support/fake_wallpaper_catalogue.h"
#include "support/raw_listener.h"
#include "support/test_http_server.h"
#include "wallpaper/wallpaper_catalog.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using Params = std::map<std::string, std::string>;

class WallpaperCatalogTest : public testing::Test
{
protected:
    // Builds a new catalog from the fake server's content and main endpoints on each call.
    WallpaperCatalog catalog() const
    {
        const Endpoints hosts = catalogue_.endpoints_for({});
        return {hosts.wallpaper_content, hosts.wallpaper_main};
    }

    // Parameters of the newest request to /index.php; back() needs at least one such request, so
    // call this only after a query.
    Params last_query() const { return catalogue_.requests_to("/index.php").back().params; }

    // The fake holds 40 wallpapers, so with pages of 27 the first page is full. The page starting
    // at 28 has 13, and a start of 55 is past the end.
    FakeWallpaperCatalogue catalogue_{40};
};

// A wallpaper list already on the page, which failed answers must leave as it is.
std::vector<Wallpaper> earlier_page()
{
    Wallpaper kept;
    kept.id = 7;
    kept.resolution = "800x600";
    return {kept};
}

} // namespace

TEST_F(WallpaperCatalogTest, CategoriesAreReadFromTheirStrings)
{
    // Starts with a stale entry so the expectations show categories() replaces the list rather
    // than appending to it.
    std::vector<WallpaperCategory> categories{{1, "old", 1, ""}};
    EXPECT_EQ(catalog().categories(categories), 18);
    ASSERT_EQ(categories.size(), 18u);
    EXPECT_EQ(categories[0], (WallpaperCategory{36, "4K专区", 110, "2015-12-08 13:50:44"}));
    EXPECT_EQ(categories[9].name, "汽车天下");
    EXPECT_EQ(categories[9].id, 12);
    EXPECT_EQ(last_query(),
              (Params{{"c", "WallPaper"}, {"a", "getAllCategoriesV2"}, {"from", "360chrome"}}));
}

TEST_F(WallpaperCatalogTest, ListsAreAskedAsTheCatalogueExpects)
{
    struct Case
    {
        const char* name;
        std::function<int(const WallpaperCatalog&, std::vector<Wallpaper>&)> ask;
        Params query;
        int found;
    };
    const Case cases[] = {
        {"latest, first page",
         [](const WallpaperCatalog& c, std::vector<Wallpaper>& list) {
             return c.latest(1, 27, list);
         },
         {{"c", "WallPaper"},
          {"a", "getAppsByOrder"},
          {"order", "create_time"},
          {"start", "1"},
          {"count", "27"},
          {"from", "360chrome"}},
         27},
        {"latest from 0 asks from 1",
         [](const WallpaperCatalog& c, std::vector<Wallpaper>& list) {
             // A start of 0 is sent as 1, so the query equals the first-page case.
             return c.latest(0, 27, list);
         },
         {{"c", "WallPaper"},
          {"a", "getAppsByOrder"},
          {"order", "create_time"},
          {"start", "1"},
          {"count", "27"},
          {"from", "360chrome"}},
         27},
        {"a category, second page",
         [](const WallpaperCatalog& c, std::vector<Wallpaper>& list) {
             return c.by_category(12, 28, 27, list);
         },
         {{"c", "WallPaper"},
          {"a", "getAppsByCategory"},
          {"cid", "12"},
          {"start", "28"},
          {"count", "27"},
          {"from", "360chrome"}},
         13},
    };
    // Each case starts from the one-item earlier page and must end with exactly `found` items, so
    // a successful read replaces the list.
    for (const auto& c : cases) {
        std::vector<Wallpaper> list = earlier_page();
        EXPECT_EQ(c.ask(catalog(), list), c.found) << c.name;
        EXPECT_EQ(static_cast<int>(list.size()), c.found) << c.name;
        EXPECT_EQ(last_query(), c.query) << c.name;
    }
}

TEST_F(WallpaperCatalogTest, EveryFieldComesFromItsMember)
{
    std::vector<Wallpaper> list;
    ASSERT_EQ(catalog().latest(1, 2, list), 2);
    const std::string base = catalogue_.base_url();
    const std::string full = base + "/full/1.jpg";
    // Fields in Wallpaper's member order; every picture field carries the full picture address
    // except the last, which holds the thumbnail.
    const Wallpaper expected{3000001,
                             12,
                             "1920x1080",
                             full,
                             full,
                             full,
                             0,
                             0,
                             "_全部_ _category_保时捷_  _category_跑车_  _category_汽车天下_",
                             "2020-06-10 11:10:56",
                             "2020-06-10 11:31:02",
                             "保时捷 跑车",
                             full,
                             full,
                             full,
                             full,
                             full,
                             base + "/thumb/1.jpg"};
    EXPECT_EQ(list[0], expected);
    EXPECT_EQ(list[1].resolution, "3840x2160");
}

// A list that could not be read is told apart from one past the end; either keeps the list.
TEST_F(WallpaperCatalogTest, AnswersWithoutWallpapersKeepTheList)
{
    std::vector<Wallpaper> list = earlier_page();
    // Start 55 lies past the 40 wallpapers, so the answer is a readable empty list: the count is
    // 0, not unread_wallpaper_list.
    EXPECT_EQ(catalog().latest(55, 27, list), 0) << "past the last page";
    EXPECT_EQ(list, earlier_page());

    // A server that answers with something else than the catalogue's JSON.
    TestHttpServer other;
    // cid 1 gets HTML, cid 2 gets valid JSON with no list, and any other cid gets status 503; only
    // cid 2 counts as read.
    other.server().Get(
        "/index.php", [](const httplib::Request& request, httplib::Response& response) {
            if (request.get_param_value("cid") == "1")
                response.set_content("<html>busy</html>", "text/html");
            else if (request.get_param_value("cid") == "2")
                response.set_content(R"({"errno":"0","data":{}})", "application/json");
            else
                response.status = 503;
        });
    other.start();
    const WallpaperCatalog broken(other.base_url(), other.base_url());
    const std::pair<int, int> found_by_cid[] = {
        {1, unread_wallpaper_list}, {2, 0}, {3, unread_wallpaper_list}};
    for (const auto& [cid, found] : found_by_cid) {
        EXPECT_EQ(broken.by_category(cid, 1, 27, list), found) << cid;
        EXPECT_EQ(list, earlier_page()) << cid;
    }
    std::vector<WallpaperCategory> categories{{1, "old", 1, ""}};
    // Unlike a list, a category read that fails empties the vector and returns 0.
    EXPECT_EQ(broken.categories(categories), 0);
    EXPECT_TRUE(categories.empty());
}

// The requests of an action share one deadline: a catalogue that takes the list request and never
// answers keeps the thumbnail after it from being asked for, and the action says the catalogue
// could not be reached. The catalogue itself belongs to no action.
TEST(WallpaperCatalogDeadline, AnActionsRequestsShareOneDeadline)
{
    RawListener mute(RawListener::Behaviour::Mute);
    const std::string host = mute.url().substr(0, mute.url().size() - 1);
    WallpaperCatalog catalog(host, host);
    // One limit of 300 ms covers everything an action asks, and the list request uses it up
    // waiting on the mute listener.
    catalog.set_action_time_limit(std::chrono::milliseconds(300));
    const WallpaperCatalog action = catalog.for_action();
    std::vector<Wallpaper> list = earlier_page();
    EXPECT_EQ(action.with_stop({}).latest(1, 27, list), unread_wallpaper_list);
    EXPECT_TRUE(action.unreached());
    Wallpaper wallpaper;
    wallpaper.img_1024_768 = host + "/thumb/1.jpg";
    // The action's deadline is already spent, so the thumbnail comes back empty without a request;
    // requests_read staying at 1 shows this.
    EXPECT_EQ(action.thumbnail(wallpaper), "");
    EXPECT_EQ(mute.requests_read(), 1);
    // The catalog the action came from is still reachable; unreached belongs to the action copy
    // alone.
    EXPECT_FALSE(catalog.unreached());

    std::vector<WallpaperCategory> categories;
    // A new action starts with its own deadline, so its category request reaches the listener and
    // then runs out in turn.
    const WallpaperCatalog next = catalog.for_action();
    EXPECT_EQ(next.categories(categories), 0);
    EXPECT_TRUE(next.unreached());
    EXPECT_EQ(mute.requests_read(), 2);
}
