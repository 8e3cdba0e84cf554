#include "wallpaper/wallpaper_page.h"

#include "kit/window_kit.h"
#include "platform/picture_thumbnail.h"
#include "services/menu_commands.h"
#include "services/tips.h"
#include "services/workers.h"

#include <charconv>

namespace {

constexpr const char* categories_box = "组合框_壁纸解析_分类";
constexpr const char* grid = "列表框_壁纸";
constexpr const char* status_label = "标签_壁纸加载状态";
constexpr const char* main_window = "Tarnel";
constexpr const char* rotation_timer = "壁纸轮换计时";
// How often the rotation looks whether a change is due: short next to its shortest interval.
constexpr int rotation_check_ms = 30000;

// The newest wallpapers, the combo box's first entry, which comes with the window.
constexpr int latest_category = -1;
constexpr int category_item_height = 32;

// The cells of a tile: the thumbnail, the band behind the resolution, the resolution.
constexpr int thumbnail_cell = 0;
constexpr int band_cell = 1;
constexpr int thumbnail_width = 240;
constexpr int thumbnail_height = 170;
// A translucent dark band: black at alpha 60.
constexpr Argb band_color = 0x3C000000;
constexpr Argb resolution_color = 0xFFF5F5F5;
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

ListRow tile_of(const Wallpaper& wallpaper)
{
    return {{"", "", wallpaper.resolution}, 0, {{band_cell, band_color}}, {}};
}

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
        run.show([steps, i, tile = tile_of(wallpaper)] { steps.tile(i, tile); });
        std::string thumbnail =
            picture_thumbnail(catalog.thumbnail(wallpaper), thumbnail_width, thumbnail_height);
        if (!thumbnail.empty())
            run.show(
                [steps, i, thumbnail = std::move(thumbnail)] { steps.thumbnail(i, thumbnail); });
    }
    return {found, catalog.unreached()};
}

} // namespace

WallpaperPage::WallpaperPage(UiKit& kit, Tips& tips, Workers& workers,
                             const WallpaperCatalog& catalog, MenuCommands& menus,
                             WallpaperFolders folders, std::string rotation_settings)
    : tips_(tips), catalog_(catalog), categories_box_(kit.combo_box(categories_box)),
      grid_(kit.icon_list(grid)), status_(kit.label(status_label)),
      actions_(kit, tips, workers, folders),
      rotation_(kit, tips, workers, catalog, folders, actions_.history(),
                std::move(rotation_settings), [] { return std::chrono::steady_clock::now(); }),
      rotation_view_(kit),
      rotation_controls_(rotation_view_, rotation_, [this] { return chosen_category(); }),
      page_load_(workers, kit, WorkService::WallpaperCatalog),
      category_load_(workers, kit, WorkService::WallpaperCatalog)
{
    create_tile_layout();
    create_menu(menus);
    // The window's timer runs while the window is hidden too.
    kit.start_timer(main_window, rotation_timer, rotation_check_ms, [this] { rotation_.tick(); });
    categories_box_.on_selection_changed([this](int) {
        start_ = 1;
        start_load();
    });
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
    } else {
        categories_ = std::move(load.categories);
        for (const WallpaperCategory& category : categories_)
            categories_box_.insert_item(category.name, std::to_string(category.id),
                                        category_item_height);
        start_ = 1;
    }
    categories_box_.set_current_index(0);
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
    categories_box_.set_enabled(false);
    page_load_.start(
        [request = PageRequest{catalog_.for_action(), chosen_category(), start_},
         steps = load_steps()](const LoadRun& run) { return load_page(request, steps, run); },
        [this, tell_failure](WallpaperPageLoad load) { finish_load(load, tell_failure); });
}

WallpaperLoadSteps WallpaperPage::load_steps()
{
    return {[this] { status_.set_text("正在读取列表"); },
            [this](std::vector<Wallpaper> listed) {
                grid_.clear_rows();
                wallpapers_ = std::move(listed);
            },
            [this](int index, ListRow tile) {
                status_.set_text("正在加载 " + std::to_string(page_percent(index + 1)) + "%");
                grid_.add_rows({std::move(tile)});
            },
            [this](int index, const std::string& thumbnail) {
                grid_.set_cell_picture(index, thumbnail_cell, thumbnail);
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
        status_.set_text(page_text() + " 读取失败");
        if (tell_failure)
            tips_.show_failure(load.unreached ? unreached_text : list_unread_text);
    } else {
        status_.set_text(load.found < 1 ? page_text() + " 已加载到最底" : page_text());
    }
    grid_.redraw();
    categories_box_.set_enabled(true);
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

int WallpaperPage::chosen_category() const
{
    const int index = categories_box_.current_index();
    const std::string data = index > 0 ? categories_box_.item_data(index) : std::string();
    int category = latest_category;
    std::from_chars(data.data(), data.data() + data.size(), category);
    return category;
}

const Wallpaper* WallpaperPage::selected() const
{
    const int row = grid_.current_row();
    if (row < 0 || row >= static_cast<int>(wallpapers_.size()))
        return nullptr;
    return &wallpapers_[static_cast<std::size_t>(row)];
}

void WallpaperPage::create_tile_layout()
{
    grid_.lock_update();
    grid_.set_cell_layout(
        {CellLayout::picture({5, 5, thumbnail_width, thumbnail_height}),
         CellLayout::color_block({5, 5, 70, 24}, band_color),
         CellLayout::text({5, 5, 70, 24}, KitFont::Normal, resolution_color, true)},
        250, 180);
    grid_.unlock_update();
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
        PopupMenu::Wallpaper, grid_,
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
         {"下一页", "Wallpaper/Menu/Page2.png", [this] { next_page(); }}},
        // The tile is made current first; the short wait lets its selection show before the menu.
        MenuPopup{.rows_only = true, .settle_ms = menu_wait_ms});
}
