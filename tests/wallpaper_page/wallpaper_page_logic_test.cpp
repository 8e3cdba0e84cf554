// The wallpaper page's logic against a recording view and the fake catalogue on 127.0.0.1: what
// each load leaves on the view, the categories, the user's choice of a wallpaper and of a
// category, and a visit after that choice.
#include "data/file_paths.h"
#include "services/menu_commands.h"
#include "services/tips.h"
#include "services/workers.h"
#include "support/fake_kit.h"
#include "support/fake_wallpaper_catalogue.h"
#include "support/raw_listener.h"
#include "support/temp_dir.h"
#include "support/test_http_server.h"
#include "support/wait_until.h"
#include "wallpaper/rotation_view.h"
#include "wallpaper/wallpaper_page.h"
#include "wallpaper/wallpaper_view.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Items of the wallpaper menu.
constexpr int download_item = 2;
constexpr int previous_page_item = 9;
constexpr int next_page_item = 10;

// Records what the page shows and keeps its handlers, so the test acts as the user. The box's
// entry moves only when the user chooses one.
class RecordingWallpaperView : public WallpaperView, public RotationView
{
public:
    void show_categories(const std::vector<WallpaperCategory>& shown) override
    {
        categories.insert(categories.end(), shown.begin(), shown.end());
    }
    void enable_categories(bool enabled) override { box_enabled.push_back(enabled); }
    void show_status(const std::string& text) override { statuses.push_back(text); }
    void show_wallpapers(std::vector<WallpaperTile> shown) override { tiles = std::move(shown); }
    void append_wallpapers(std::vector<WallpaperTile> shown) override
    {
        tiles.insert(tiles.end(), shown.begin(), shown.end());
    }
    void show_thumbnail(int tile, std::string thumbnail) override
    {
        tiles.at(static_cast<std::size_t>(tile)).thumbnail = std::move(thumbnail);
    }
    void on_category_chosen(std::function<void(int)> handler) override
    {
        category_chosen = std::move(handler);
    }
    void on_wallpaper_chosen(std::function<void(int)> handler) override
    {
        wallpaper_chosen = std::move(handler);
    }
    void on_menu_request(std::function<void(int)> handler) override
    {
        menu_request = std::move(handler);
    }
    void show_rotation(bool, int) override {}
    void on_toggled(std::function<void(bool)> handler) override { toggled = std::move(handler); }
    void on_interval_typed(std::function<void(const std::string&)>) override {}

    void choose_entry(int chosen)
    {
        entry = chosen;
        category_chosen(chosen);
    }
    std::vector<std::string> resolutions() const
    {
        std::vector<std::string> shown;
        for (const WallpaperTile& tile : tiles)
            shown.push_back(tile.resolution);
        return shown;
    }

    std::vector<WallpaperCategory> categories;
    int entry = 0;
    std::vector<bool> box_enabled;
    std::vector<std::string> statuses;
    std::vector<WallpaperTile> tiles;
    std::function<void(int)> category_chosen;
    std::function<void(int)> wallpaper_chosen;
    std::function<void(int)> menu_request;
    std::function<void(bool)> toggled;
};

class WallpaperPageLogic : public testing::Test
{
protected:
    // Runs `action`, which starts a load, and the page's posted work until the load has ended:
    // the box is enabled again.
    bool load(const std::function<void()>& action)
    {
        const std::size_t before = view_.box_enabled.size();
        action();
        return wait_until([&] {
            kit_.run_posted();
            return view_.box_enabled.size() > before + 1 && view_.box_enabled.back();
        });
    }
    bool list_categories()
    {
        page_.visit();
        return wait_until([&] {
            kit_.run_posted();
            return !page_.categories_loading();
        });
    }
    std::vector<CatalogueRequest> list_requests() const
    {
        std::vector<CatalogueRequest> lists;
        for (auto& request : catalogue_.requests_to("/index.php")) {
            if (request.params["a"] != "getAllCategoriesV2")
                lists.push_back(std::move(request));
        }
        return lists;
    }
    // The texts of the tips shown so far, oldest first.
    std::vector<std::string> tips() const
    {
        std::vector<std::string> texts;
        for (int copy = 1;; ++copy) {
            std::string text = kit_.fake("分组框_弹出提示_copy" + std::to_string(copy)).text();
            if (text.empty())
                return texts;
            texts.push_back(std::move(text));
        }
    }

    FakeKit kit_;
    Tips tips_{kit_, ""};
    Workers workers_;
    MenuCommands menus_{kit_, "", ""};
    FakeWallpaperCatalogue catalogue_{40};
    WallpaperCatalog catalog_{catalogue_.base_url(), catalogue_.base_url()};
    TempDir dir_;
    std::string downloads_ = (dir_ / "Wallpaper").string() + "/";
    RecordingWallpaperView view_;
    WallpaperPage page_{view_,
                        view_,
                        kit_,
                        tips_,
                        workers_,
                        catalog_,
                        menus_,
                        {downloads_, (dir_ / "Desktop").string() + "/"},
                        (dir_ / "Wallpaper.ini").string()};
};

TEST_F(WallpaperPageLogic, TheFirstPageFillsTheGridTileByTileAndTheVisitListsTheCategories)
{
    ASSERT_TRUE(load([this] { page_.preload(); }));
    EXPECT_EQ(view_.box_enabled, (std::vector<bool>{false, true}));
    ASSERT_EQ(view_.statuses.size(), 29u);
    EXPECT_EQ(view_.statuses[0], "正在读取列表");
    EXPECT_EQ(view_.statuses[1], "正在加载 4%");
    EXPECT_EQ(view_.statuses[27], "正在加载 100%");
    EXPECT_EQ(view_.statuses[28], "当前 第 1 页");
    ASSERT_EQ(view_.tiles.size(), 27u);
    EXPECT_EQ(view_.resolutions()[0], "1920x1080");
    EXPECT_EQ(view_.resolutions()[1], "3840x2160");
    for (const WallpaperTile& tile : view_.tiles)
        EXPECT_FALSE(tile.thumbnail.empty()) << tile.resolution;
    EXPECT_EQ(page_.wallpapers().size(), 27u);
    EXPECT_EQ(list_requests().back().params["a"], "getAppsByOrder");

    ASSERT_TRUE(list_categories());
    ASSERT_EQ(view_.categories.size(), 18u);
    EXPECT_EQ(view_.categories[9].id, 12);
    EXPECT_EQ(view_.entry, 0);
    // Listing the categories loads nothing, and a second visit asks for nothing more.
    EXPECT_EQ(list_requests().size(), 1u);
    page_.visit();
    EXPECT_FALSE(page_.categories_loading());
    EXPECT_EQ(catalogue_.requests_to("/index.php").size(), 2u);
}

TEST_F(WallpaperPageLogic, EachPageLoadLeavesItsPageOnTheView)
{
    ASSERT_TRUE(load([this] { page_.preload(); }));
    // Each step: the menu item, whether it loads, then the start, how many status texts the step
    // showed (the list read, one progress text a tile, the page) and the last one, and the tiles
    // the grid shows (40 wallpapers: 27 on page 1, 13 on page 2).
    struct Step
    {
        const char* name;
        int item;
        bool loads;
        int start;
        std::size_t statuses;
        const char* status;
        std::size_t tiles;
    };
    const Step steps[] = {
        {"previous on the first page", previous_page_item, false, 1, 0, "当前 第 1 页", 27},
        {"next", next_page_item, true, 28, 15, "当前 第 2 页", 13},
        {"next past the end", next_page_item, true, 28, 2, "当前 第 2 页 已加载到最底", 13},
        {"previous", previous_page_item, true, 1, 29, "当前 第 1 页", 27},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::size_t enabled_before = view_.box_enabled.size();
        const std::size_t statuses_before = view_.statuses.size();
        if (step.loads)
            ASSERT_TRUE(load([&] { menus_.run(PopupMenu::Wallpaper, step.item); }));
        else
            menus_.run(PopupMenu::Wallpaper, step.item);
        EXPECT_EQ(view_.box_enabled.size() > enabled_before, step.loads);
        EXPECT_EQ(page_.start(), step.start);
        EXPECT_EQ(view_.statuses.size() - statuses_before, step.statuses);
        EXPECT_EQ(view_.statuses.back(), step.status);
        EXPECT_EQ(view_.tiles.size(), step.tiles);
        EXPECT_EQ(page_.wallpapers().size(), step.tiles);
    }
    EXPECT_TRUE(tips().empty());
}

TEST_F(WallpaperPageLogic, AListThatCannotBeReadKeepsTheGridAndSaysSo)
{
    ASSERT_TRUE(load([this] { page_.preload(); }));
    RawListener closed(RawListener::Behaviour::Closed);
    TestHttpServer not_json;
    not_json.server().Get("/index.php", [](const httplib::Request&, httplib::Response& answer) {
        answer.set_content("<html>busy</html>", "text/html");
    });
    not_json.start();
    struct Case
    {
        const char* name;
        std::string host;
        // The user's load says why in a tip; the one of the window's start does not.
        std::function<void(WallpaperPage&)> act;
        std::vector<std::string> tips;
    };
    const std::string closed_host = closed.url().substr(0, closed.url().size() - 1);
    const Case cases[] = {
        {"unreachable, at the start", closed_host, &WallpaperPage::preload, {}},
        {"unreachable", closed_host, &WallpaperPage::start_load, {"无法连接到壁纸服务器"}},
        {"not JSON", not_json.base_url(), &WallpaperPage::next_page, {"壁纸列表读取失败"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catalog_ = WallpaperCatalog(c.host, c.host);
        const std::size_t tips_before = tips().size();
        ASSERT_TRUE(load([&] { c.act(page_); }));
        EXPECT_EQ(view_.statuses.back(), "当前 第 1 页 读取失败");
        EXPECT_EQ(page_.start(), 1);
        EXPECT_EQ(view_.tiles.size(), 27u);
        EXPECT_EQ(page_.wallpapers().size(), 27u);
        const std::vector<std::string> all = tips();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(tips_before), all.end()),
                  c.tips);
    }
}

TEST_F(WallpaperPageLogic, TheMenuActsOnTheChosenWallpaperOfThePageShown)
{
    std::filesystem::create_directories(downloads_);
    ASSERT_TRUE(load([this] { page_.preload(); }));
    const auto downloaded = [this](int wallpaper) {
        return wait_until([&] {
            kit_.run_posted();
            return read_file(downloads_ + std::to_string(wallpaper) + ".jpg").has_value() &&
                   !tips().empty();
        });
    };
    view_.wallpaper_chosen(2);
    menus_.run(PopupMenu::Wallpaper, download_item);
    ASSERT_TRUE(downloaded(3));
    EXPECT_EQ(tips().back(), "壁纸下载成功");

    // A right-click on the grid's empty space pops nothing up; one on a tile chooses it.
    view_.menu_request(-1);
    EXPECT_TRUE(kit_.popped_menus().empty());
    view_.menu_request(4);
    EXPECT_EQ(kit_.popped_menus(), std::vector<int>{static_cast<int>(PopupMenu::Wallpaper)});
    menus_.run(PopupMenu::Wallpaper, download_item);
    ASSERT_TRUE(downloaded(5));

    // A new page drops the choice: the menu has no wallpaper to act on until one is chosen.
    ASSERT_TRUE(load([this] { menus_.run(PopupMenu::Wallpaper, next_page_item); }));
    const std::size_t tips_before = tips().size();
    menus_.run(PopupMenu::Wallpaper, download_item);
    kit_.run_posted();
    EXPECT_EQ(tips().size(), tips_before);
    EXPECT_EQ(catalogue_.requests_to("/full/").size(), 2u);
}

TEST_F(WallpaperPageLogic, AChosenCategoryLoadsItsFirstPageAndAVisitKeepsIt)
{
    ASSERT_TRUE(load([this] { page_.preload(); }));
    ASSERT_TRUE(load([this] { menus_.run(PopupMenu::Wallpaper, next_page_item); }));
    // Categories listed after a first visit that could not list them leave the page the grid
    // shows as it is.
    ASSERT_TRUE(list_categories());
    EXPECT_EQ(page_.start(), 28);
    ASSERT_TRUE(load([this] { menus_.run(PopupMenu::Wallpaper, next_page_item); }));
    EXPECT_EQ(page_.start(), 28);
    EXPECT_EQ(view_.statuses.back(), "当前 第 2 页 已加载到最底");

    ASSERT_TRUE(load([this] { view_.choose_entry(10); }));
    const auto asked = list_requests().back().params;
    EXPECT_EQ(asked.at("a"), "getAppsByCategory");
    EXPECT_EQ(asked.at("cid"), "12");
    EXPECT_EQ(asked.at("start"), "1");
    EXPECT_EQ(page_.start(), 1);
    EXPECT_EQ(view_.statuses.back(), "当前 第 1 页");
    EXPECT_EQ(view_.tiles.size(), 27u);

    // Coming back to the page leaves the box and the grid as they are, on the category chosen:
    // the rotation turned on takes it, and the next page is of it.
    page_.visit();
    EXPECT_FALSE(page_.categories_loading());
    EXPECT_EQ(view_.entry, 10);
    EXPECT_EQ(view_.categories.size(), 18u);
    view_.toggled(true);
    EXPECT_EQ(page_.rotation().settings().category, 12);
    ASSERT_TRUE(load([this] { menus_.run(PopupMenu::Wallpaper, next_page_item); }));
    EXPECT_EQ(list_requests().back().params.at("cid"), "12");
    EXPECT_EQ(list_requests().back().params.at("start"), "28");

    // The first entry is the newest wallpapers again.
    ASSERT_TRUE(load([this] { view_.choose_entry(0); }));
    EXPECT_EQ(list_requests().back().params.at("a"), "getAppsByOrder");
}

} // namespace
