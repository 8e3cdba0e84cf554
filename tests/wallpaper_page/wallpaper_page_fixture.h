#pragma once

#include "app/main_window.h"
#include "services/app_paths.h"
#include "services/menu_commands.h"
#include "support/fake_wallpaper_catalogue.h"
#include "support/main_window_test.h"
#include "support/scoped_environment.h"
#include "wallpaper/wallpaper_page.h"

#include <QComboBox>
#include <chrono>
#include <string>

namespace wallpaper_ui {

constexpr const char* categories_box = "组合框_壁纸解析_分类";
constexpr const char* grid = "列表框_壁纸";
constexpr const char* status_label = "标签_壁纸加载状态";
constexpr const char* list_path = "/index.php";

// Items of the wallpaper menu.
enum MenuItem {
    preview = 0,
    cancel_preview = 1,
    download = 2,
    set_wallpaper = 4,
    set_on_this_monitor = 5,
    previous_wallpaper = 6,
    open_folder = 7,
    previous_page = 9,
    next_page = 10,
};

} // namespace wallpaper_ui

// The main window pointed at a fake wallpaper catalogue. Previews stay inside the program (the
// session counts as Wayland), so no test reaches the desktop of whoever runs it.
class WallpaperPageTest : public MainWindowTest
{
protected:
    Endpoints chosen_endpoints(Endpoints configured) const override
    {
        return catalogue_.endpoints_for(std::move(configured));
    }

    void prepare(Application& app) override
    {
        app.wallpaper_catalog().set_action_time_limit(action_time_limit_);
    }

    // Opens the main window and waits for its first wallpaper page.
    Application& open()
    {
        Application& app = open_main_window({}, {});
        create_app_directories(app.paths());
        wait_for_load();
        new_tips();
        return app;
    }

    // Whether the last load has ended: the category box is enabled again and says which page
    // it shows.
    bool load_ended()
    {
        return kit_->control(wallpaper_ui::categories_box).enabled() &&
               status().rfind("当前 第 ", 0) == 0;
    }

    void wait_for_load()
    {
        ASSERT_TRUE(wait_until([this] { return load_ended(); }, 20000));
    }

    // Runs `action`, which must start a load, and waits until that load has ended.
    void load(const std::function<void()>& action)
    {
        const std::size_t before = list_requests().size();
        action();
        ASSERT_TRUE(
            wait_until([&] { return list_requests().size() > before && load_ended(); }, 20000));
    }

    std::vector<CatalogueRequest> list_requests() const
    {
        std::vector<CatalogueRequest> lists;
        for (auto& request : catalogue_.requests_to(wallpaper_ui::list_path)) {
            if (request.params["a"] != "getAllCategoriesV2")
                lists.push_back(std::move(request));
        }
        return lists;
    }

    // The starts the lists were asked from, in order.
    std::vector<std::string> starts_asked() const
    {
        std::vector<std::string> starts;
        for (auto& request : list_requests())
            starts.push_back(request.params["start"]);
        return starts;
    }

    void menu(int item) { app_->main_window()->menu_commands().run(PopupMenu::Wallpaper, item); }

    WallpaperPage& page() { return *app_->main_window()->wallpaper_page(); }
    std::string status() { return kit_->label(wallpaper_ui::status_label).text(); }
    int tiles() { return kit_->row_list(wallpaper_ui::grid).row_count(); }
    std::string resolution(int tile)
    {
        return kit_->row_list(wallpaper_ui::grid).cell_text(tile, 2);
    }

    // Waits for the next tips; true when they are `expected`.
    Texts tips_after_waiting()
    {
        Texts seen;
        wait_until(
            [&] {
                for (auto& tip : new_tips())
                    seen.push_back(std::move(tip));
                return !seen.empty();
            },
            20000);
        return seen;
    }

    ScopedEnvironment wayland_{"XDG_SESSION_TYPE", "wayland"};
    FakeWallpaperCatalogue catalogue_{40};
    // How long each load of the page may take in all.
    std::chrono::milliseconds action_time_limit_ = default_action_time_limit;
};
