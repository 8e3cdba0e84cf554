#include "wallpaper/wallpaper_page.h"

#include "kit/window_kit.h"
#include "platform/picture_thumbnail.h"
#include "services/menu_commands.h"
#include "services/tips.h"
#include "services/workers.h"

namespace {

constexpr const char* main_window = "Tarnel";
constexpr const char* rotation_timer = "壁纸轮换计时";
// How often the rotation looks whether a change is due: short next to its shortest interval.
constexpr int rotation_check_ms = 30000;

// The newest wallpapers, the box's first entry, which comes with the window.
constexpr int latest_category = -1;
// The tile is made current first; the short wait lets its selection show before the menu.
constexpr int menu_wait_ms = 100;

constexpr const char* unreached_text = "无法连接到壁纸服务器";
constexpr const char* list_unread_text = "壁纸列表读取失败";
constexpr const char* categories_unread_text = "壁纸分类读取失败";

// The whole-number percentage of `done` wallpapers out of a full page.
int page_percent(int done)
{
    return (200 * done + wallpaper_page_size) / (2 * wallpaper_page_size);
}

// One page to load on a worker, with everything the load needs taken on the window thread.
struct PageRequest
{
    WallpaperCatalog catalog;
    int category = latest_category;
    int start = 1;
};

// Runs on the worker: asks the catalogue for the page, then (when it has wallpapers) hands the
// window its list and its tiles one by one with their thumbnails, all within the load's action.
WallpaperPageLoad load_page(const PageRequest& request, const WallpaperLoadSteps& steps,
                            const LoadRun& run)
{
    run.show(steps.reading);
    const WallpaperCatalog catalog = request.catalog.with_stop(run.stop());
    std::vector<Wallpaper> page;
    const int found =
        request.category == latest_category
            ? catalog.latest(request.start, wallpaper_page_size, page)
            : catalog.by_category(request.category, request.start, wallpaper_page_size, page);
    if (found < 1)
        return {found, catalog.unreached()};
    run.show([steps, page] { steps.listed(page); });
    for (int i = 0; i < found && !run.stopped(); ++i) {
        const Wallpaper& wallpaper = page[static_cast<std::size_t>(i)];
        run.show(
            [steps, i, tile = WallpaperTile{wallpaper.resolution, {}}] { steps.tile(i, tile); });
        std::string thumbnail = picture_thumbnail(
            catalog.thumbnail(wallpaper), wallpaper_thumbnail_width, wallpaper_thumbnail_height);
        if (!thumbnail.empty())
            run.show(
                [steps, i, thumbnail = std::move(thumbnail)] { steps.thumbnail(i, thumbnail); });
    }
    return {found, catalog.unreached()};
}

} // namespace

WallpaperPage::WallpaperPage(WallpaperView& view, RotationView& rotation_view, UiKit& kit,
                             Tips& tips, Workers& workers, const WallpaperCatalog& catalog,
                             MenuCommands& menus, WallpaperFolders folders,
                             std::string rotation_settings)
    : view_(view), menus_(menus), tips_(tips), catalog_(catalog),
      actions_(kit, tips, workers, folders),
      rotation_(kit, tips, workers, catalog, folders, actions_.history(),
                std::move(rotation_settings), [] { return std::chrono::steady_clock::now(); }),
      rotation_controls_(rotation_view, rotation_, [this] { return category_; }),
      page_load_(workers, kit, WorkService::WallpaperCatalog),
      category_load_(workers, kit, WorkService::WallpaperCatalog)
{
    create_menu(menus);
    // The window's timer runs while the window is hidden too.
    kit.start_timer(main_window, rotation_timer, rotation_check_ms, [this] { rotation_.tick(); });
    view_.on_category_chosen([this](int entry) { choose_category(entry); });
    view_.on_wallpaper_chosen([this](int tile) { chosen_ = tile; });
    view_.on_menu_request([this](int tile) { request_menu(tile); });
}

void WallpaperPage::visit()
{
    // Once the categories are listed a visit changes nothing: the box keeps the category the
    // grid shows. A visit while they are on their way waits for them too.
    if (!categories_.empty() || categories_loading_)
        return;
    categories_loading_ = true;
    category_load_.start(
        [catalog = catalog_.for_action()](const LoadRun& run) {
            const WallpaperCatalog stoppable = catalog.with_stop(run.stop());
            CategoryLoad load;
            stoppable.categories(load.categories);
            load.unreached = stoppable.unreached();
            return load;
        },
        [this](CategoryLoad load) { show_categories(std::move(load)); });
}

void WallpaperPage::show_categories(CategoryLoad load)
{
    categories_loading_ = false;
    if (load.categories.empty()) {
        tips_.show_failure(load.unreached ? unreached_text : categories_unread_text);
        return;
    }
    // The box held only its first entry until now, so it still shows the newest wallpapers, as
    // the grid does, and the page reached stays the one the grid shows.
    categories_ = std::move(load.categories);
    view_.show_categories(categories_);
}

void WallpaperPage::choose_category(int entry)
{
    category_ = entry > 0 && entry <= static_cast<int>(categories_.size())
                    ? categories_[static_cast<std::size_t>(entry - 1)].id
                    : latest_category;
    start_ = 1;
    start_load();
}

void WallpaperPage::start_load()
{
    begin_load(true);
}

void WallpaperPage::preload()
{
    begin_load(false);
}

void WallpaperPage::begin_load(bool tell_failure)
{
    view_.enable_categories(false);
    page_load_.start(
        [request = PageRequest{catalog_.for_action(), category_, start_},
         steps = load_steps()](const LoadRun& run) { return load_page(request, steps, run); },
        [this, tell_failure](WallpaperPageLoad load) { finish_load(load, tell_failure); });
}

WallpaperLoadSteps WallpaperPage::load_steps()
{
    return {[this] { view_.show_status("正在读取列表"); },
            [this](std::vector<Wallpaper> listed) {
                wallpapers_ = std::move(listed);
                chosen_ = -1;
                view_.show_wallpapers({});
            },
            [this](int index, WallpaperTile tile) {
                view_.show_status("正在加载 " + std::to_string(page_percent(index + 1)) + "%");
                view_.append_wallpapers({std::move(tile)});
            },
            [this](int index, std::string thumbnail) {
                view_.show_thumbnail(index, std::move(thumbnail));
            }};
}

void WallpaperPage::finish_load(WallpaperPageLoad load, bool tell_failure)
{
    // A page past the end, or one that did not come, takes its step back; the first page has
    // none to take back.
    if (load.found < 1 && start_ > wallpaper_page_size)
        start_ -= wallpaper_page_size;
    if (load.found == unread_wallpaper_list) {
        // The grid keeps its page, and nothing pretends the catalogue ended here.
        view_.show_status(page_text() + " 读取失败");
        if (tell_failure)
            tips_.show_failure(load.unreached ? unreached_text : list_unread_text);
    } else {
        view_.show_status(load.found < 1 ? page_text() + " 已加载到最底" : page_text());
    }
    view_.enable_categories(true);
}

std::string WallpaperPage::page_text() const
{
    return "当前 第 " + std::to_string(start_ / wallpaper_page_size + 1) + " 页";
}

void WallpaperPage::previous_page()
{
    if (start_ - wallpaper_page_size <= 0)
        return;
    start_ -= wallpaper_page_size;
    start_load();
}

void WallpaperPage::next_page()
{
    start_ += wallpaper_page_size;
    start_load();
}

const Wallpaper* WallpaperPage::selected() const
{
    if (chosen_ < 0 || chosen_ >= static_cast<int>(wallpapers_.size()))
        return nullptr;
    return &wallpapers_[static_cast<std::size_t>(chosen_)];
}

void WallpaperPage::request_menu(int tile)
{
    // The menu acts on a wallpaper: the grid's empty space has none.
    if (tile < 0)
        return;
    chosen_ = tile;
    menus_.pop_up(PopupMenu::Wallpaper, menu_wait_ms);
}

void WallpaperPage::create_menu(MenuCommands& menus)
{
    const auto on_selected = [this](void (WallpaperActions::*action)(const Wallpaper&)) {
        return [this, action] {
            if (const Wallpaper* wallpaper = selected())
                (actions_.*action)(*wallpaper);
        };
    };
    menus.create(
        PopupMenu::Wallpaper,
        {{"预览壁纸", "Wallpaper/Menu/Preview.png", on_selected(&WallpaperActions::preview)},
         {"取消预览", "Wallpaper/Menu/Cancel.png", [this] { actions_.close_preview(); }},
         {"下载壁纸", "Wallpaper/Menu/Down.png", on_selected(&WallpaperActions::download)},
         MenuEntry::separator(),
         {"设定当前壁纸", "Wallpaper/Menu/Employ.png",
          on_selected(&WallpaperActions::set_as_desktop)},
         {"设为此显示器壁纸", "Wallpaper/Menu/Employ.png",
          on_selected(&WallpaperActions::set_on_this_monitor)},
         {"上一张壁纸", "Wallpaper/Menu/Page1.png", [this] { actions_.set_previous(); }},
         {"打开壁纸目录", "Wallpaper/Menu/Open.png", [this] { actions_.open_folder(); }},
         MenuEntry::separator(),
         {"上一页", "Wallpaper/Menu/Page1.png", [this] { previous_page(); }},
         {"下一页", "Wallpaper/Menu/Page2.png", [this] { next_page(); }}});
}
