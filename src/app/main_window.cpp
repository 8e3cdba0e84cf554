#include "app/main_window.h"

#include "app/application.h"
#include "data/file_paths.h"
#include "download/download_list.h"
#include "download/history_list.h"
#include "download/video_download_commands.h"
#include "home/home_page.h"
#include "kit/window_kit.h"
#include "net/endpoints.h"
#include "videosite/comment_page.h"
#include "videosite/cover_page.h"
#include "videosite/search_page.h"
#include "videosite/video_parse_page.h"

#include <vector>

namespace {

constexpr const char* window_name = "Tarnel";
constexpr const char* pages = "选择夹_页面";
constexpr const char* navigation = "工具条_导航";
constexpr const char* video_site_tabs = "选择夹_Bilibili";
constexpr Argb idle_color = 0xFF696969;
constexpr Argb active_color = 0xFF1E90FF;

const char* const navigation_titles[] = {"首页", "视频解析", "音乐解析", "壁纸大全", "下载管理"};

struct SkinUse
{
    const char* file;
    std::vector<const char*> controls;
};

const std::vector<SkinUse>& skin_uses()
{
    static const std::vector<SkinUse> uses = {
        {"ButtonEx.ex",
         {"按钮_视频解析_解析", "按钮_封面解析_解析", "按钮_封面解析_保存",
          "按钮_封面解析_打开目录", "按钮_弹幕解析_解析", "按钮_弹幕解析_保存",
          "按钮_弹幕解析_打开目录", "按钮_视频搜索_搜索", "按钮_视频搜索_跳转",
          "按钮_音乐解析_解析", "按钮_帐号登录_登录"}},
        {"EditboxEx.ex",
         {"编辑框_视频解析_地址", "编辑框_视频解析_描述", "编辑框_封面解析_地址",
          "编辑框_封面解析_视频描述", "编辑框_弹幕解析_地址", "编辑框_视频搜索_关键字",
          "编辑框_视频搜索_跳转页码", "编辑框_音乐解析_Input"}},
        {"MinutesboxEx.ex",
         {"分组框_视频解析_信息", "分组框_视频解析_品质", "分组框_封面解析_封面",
          "分组框_封面解析_信息", "分组框_封面解析_简介", "分组框_弹幕数量", "分组框_音乐解析_搜索",
          "分组框_音乐解析_音乐试听", "分组框_扫码登录", "分组框_帐号登录", "分组框_QQ登录",
          "分组框_个人资料", "分组框_个人资料_硬币", "分组框_个人资料_日志"}},
        {"SelectthefolderEx.ex", {"选择夹_下载项目", "选择夹_Bilibili"}},
        {"SelectthefolderExLogin.ex", {"选择夹_登录方式"}},
    };
    return uses;
}

struct MenuDefinition
{
    const char* list;
    std::vector<std::pair<const char*, const char*>> items; // title, icon under icon_dir
};

// The four pop-up menus, numbered from 1; an empty title is a separator.
const std::vector<MenuDefinition>& menu_definitions()
{
    static const std::vector<MenuDefinition> menus = {
        {"列表框_视频解析",
         {{"全选", "Video/Menu/CheckAll.png"},
          {"反选", "Video/Menu/Invert.png"},
          {"全部取消", "Video/Menu/Cancel.png"},
          {"", ""},
          {"下载此项", "Video/Menu/Down.png"},
          {"下载选中", "Video/Menu/Current.png"},
          {"下载全部", "Video/Menu/DownAll.png"}}},
        {"列表框_视频搜索_结果",
         {{"首页", "Search/Menu/Home.png"},
          {"上一页", "Search/Menu/Page1.png"},
          {"下一页", "Search/Menu/Page2.png"},
          {"尾页", "Search/Menu/Back.png"},
          {"", ""},
          {"观看此视频", "Search/Menu/Watch.png"},
          {"查看作者主页", "Search/Menu/Author.png"},
          {"", ""},
          {"解析此视频", "Search/Menu/Parsing.png"},
          {"解析此封面", "Search/Menu/Cover.png"},
          {"解析此弹幕", "Search/Menu/Barrage.png"}}},
        {"列表框_音乐解析",
         {{"试听音乐", "Music/Menu/Music.png"},
          {"下载此音乐", "Music/Menu/Down.png"},
          {"", ""},
          {"继续加载", "Music/Menu/Page2.png"}}},
        {"列表框_壁纸",
         {{"预览壁纸", "Wallpaper/Menu/Preview.png"},
          {"取消预览", "Wallpaper/Menu/Cancel.png"},
          {"下载壁纸", "Wallpaper/Menu/Down.png"},
          {"", ""},
          {"设定当前壁纸", "Wallpaper/Menu/Employ.png"},
          {"打开壁纸目录", "Wallpaper/Menu/Open.png"},
          {"", ""},
          {"上一页", "Wallpaper/Menu/Page1.png"},
          {"下一页", "Wallpaper/Menu/Page2.png"}}},
    };
    return menus;
}

CellLayout cell(CellKind kind, KitRect rect, KitFont font = KitFont::Normal, std::string skin = {})
{
    CellLayout layout;
    layout.kind = kind;
    layout.rect = rect;
    layout.font = font;
    layout.skin = std::move(skin);
    return layout;
}

} // namespace

MainWindow::MainWindow(Application& app) : app_(app) {}

MainWindow::~MainWindow() = default;

void MainWindow::open()
{
    UiKit& kit = app_.kit();
    kit.load_window(window_name);
    kit.play_window_animation(window_name, WindowAnimation{.duration_ms = 1000,
                                                           .style = 2,
                                                           .easing = 19,
                                                           .offset = -300,
                                                           .start_alpha = 70,
                                                           .fade = true,
                                                           .slide = true,
                                                           .reverse = false});
    kit.set_current_page(pages, 0);
    apply_skins();
    create_columns();
    create_tile_layouts();
    create_menus();
    create_navigation();
    kit.on_selection_changed(video_site_tabs, [this](int page) {
        colour_video_site_tabs(video_site_page_, page);
        video_site_page_ = page;
    });
    colour_video_site_tabs(-1, kit.current_page(video_site_tabs));
    kit.on_window_closing(window_name, [this] { close(); });
    kit.on_close_request(window_name, [this] { return may_close(); });

    app_.download_engine().set_ca_file(endpoints().ca_file);
    const bool engine_ready = app_.download_engine().init();
    app_.tips().show_tip(engine_ready, engine_ready ? "迅雷引擎初始成功" : "迅雷引擎初始失败");
    history_list_ =
        std::make_unique<HistoryList>(kit, app_.tips(), app_.run_dir(), app_.paths().icon_dir);
    home_page_ = std::make_unique<HomePage>(kit, app_.tips(), app_.carousel_items(),
                                            app_.picture_text_items());
    home_page_->show();
    comment_page_ =
        std::make_unique<CommentPage>(kit, app_.paths(), app_.tips(), app_.video_site());
    search_page_ = std::make_unique<SearchPage>(app_, *this);
    video_parse_page_ = std::make_unique<VideoParsePage>(app_, *this);
    download_list_ = std::make_unique<DownloadList>(app_, history_list_.get());
    register_video_download_commands(app_, *this, *video_parse_page_, *download_list_);
    cover_page_ = std::make_unique<CoverPage>(app_);
}

void MainWindow::apply_skins()
{
    UiKit& kit = app_.kit();
    const std::string& skin_dir = app_.paths().kernel_skin_dir;
    for (const auto& use : skin_uses()) {
        const std::string skin = read_file(skin_dir + use.file).value_or("");
        for (const char* control : use.controls)
            kit.set_skin(control, skin);
    }
}

void MainWindow::create_columns()
{
    UiKit& kit = app_.kit();
    const std::string& skin_dir = app_.paths().kernel_skin_dir;

    kit.insert_column("列表框_视频解析", "ID", 70);
    kit.insert_column("列表框_视频解析", "视频标题", 300);
    kit.insert_column("列表框_视频解析", "视频时长", 80);
    kit.insert_column("列表框_视频解析", "状态", 0);
    kit.enable_row_checks("列表框_视频解析", {8, 10, 12, 12},
                          read_file(skin_dir + "ChoiceboxEx.ex").value_or(""));

    kit.insert_column("列表框_弹幕解析", "视频时间", 60);
    kit.insert_column("列表框_弹幕解析", "弹幕内容", 560);
    kit.insert_column("列表框_弹幕解析", "发送时间", 130);

    kit.insert_column("列表框_音乐解析", "", 60, 32);
    kit.insert_column("列表框_音乐解析", "音乐名称", 500);
    kit.insert_column("列表框_音乐解析", "作者", 200);
    kit.insert_column("列表框_音乐解析", "下载地址", 0);

    kit.insert_column("列表框_历史任务", "任务名称", 450, 32);
    kit.insert_column("列表框_历史任务", "数据大小", 100);
    kit.insert_column("列表框_历史任务", "日期", 140);
    kit.insert_column("列表框_历史任务", "", 32, 20);
    kit.insert_column("列表框_历史任务", "", 32, 20);
    for (int hidden = 0; hidden < 4; ++hidden)
        kit.insert_column("列表框_历史任务", "", 0);

    for (int width : {100, 160, 40, 140})
        kit.insert_column("列表框_个人资料_日志", "", width);
}

void MainWindow::create_tile_layouts()
{
    UiKit& kit = app_.kit();
    const std::string& skin_dir = app_.paths().kernel_skin_dir;
    const auto skin = [&skin_dir](const char* file) {
        return read_file(skin_dir + file).value_or("");
    };

    kit.lock_update("列表框_视频搜索_结果");
    kit.set_cell_layout(
        "列表框_视频搜索_结果",
        {cell(CellKind::Picture, {3, 3, 185, 110}), cell(CellKind::Text, {3, 118, 184, 32}),
         cell(CellKind::Picture, {5, 161, 16, 16}), cell(CellKind::Text, {20, 160, 90, 24}),
         cell(CellKind::Picture, {95, 161, 16, 16}), cell(CellKind::Text, {115, 160, 90, 24}),
         cell(CellKind::Picture, {5, 188, 16, 16}), cell(CellKind::Text, {20, 187, 180, 24}),
         cell(CellKind::Data, {}), cell(CellKind::Data, {})},
        191, 214);
    kit.unlock_update("列表框_视频搜索_结果");

    std::vector<CellLayout> download_row = {
        cell(CellKind::Picture, {10, 10, 100, 100}),
        cell(CellKind::Text, {120, 10, 250, 40}, KitFont::Large),
        cell(CellKind::Text, {120, 50, 250, 24}),
        cell(CellKind::Text, {250, 50, 120, 24}),
        cell(CellKind::ProgressBar, {120, 80, 250, 4}, KitFont::Normal,
             skin("Progressbar_Video.ex")),
        cell(CellKind::ProgressBar, {120, 80, 250, 4}, KitFont::Normal,
             skin("Progressbar_Music.ex")),
        cell(CellKind::Text, {120, 90, 250, 24}),
        cell(CellKind::Button, {355, 90, 16, 16}, KitFont::Normal, skin("Button_Delete.ex")),
        cell(CellKind::Button, {330, 90, 16, 16}, KitFont::Normal, skin("Button_OpenPath.ex")),
        cell(CellKind::Button, {305, 90, 16, 16}, KitFont::Normal, skin("Button_Suspended.ex")),
    };
    // Cells 10 to 14 carry the row's task handles, phase, folder and stem; they are never drawn.
    for (int data = 10; data <= 14; ++data)
        download_row.push_back(CellLayout::data());
    kit.lock_update("列表框_下载列表");
    kit.set_cell_layout("列表框_下载列表", download_row, 380, 120);
    kit.unlock_update("列表框_下载列表");

    kit.lock_update("列表框_壁纸");
    kit.set_cell_layout("列表框_壁纸",
                        {cell(CellKind::Picture, {5, 5, 240, 170}),
                         cell(CellKind::ColorBlock, {5, 5, 70, 24}),
                         cell(CellKind::Text, {5, 5, 70, 24})},
                        250, 180);
    kit.unlock_update("列表框_壁纸");
}

void MainWindow::create_menus()
{
    UiKit& kit = app_.kit();
    MenuStyle style;
    style.skin = read_file(app_.paths().kernel_skin_dir + "Menu.ex").value_or("");
    const auto& menus = menu_definitions();
    for (std::size_t index = 0; index < menus.size(); ++index) {
        const int number = static_cast<int>(index) + 1;
        std::vector<MenuItem> items;
        for (const auto& [title, icon] : menus[index].items) {
            const std::string icon_bytes =
                *icon ? read_file(app_.paths().icon_dir + icon).value_or("") : std::string();
            items.push_back({icon_bytes, title});
        }
        kit.create_menu(number, items, style,
                        [this](int menu, int item) { dispatch_menu_command(menu, item); });
        kit.on_right_click(menus[index].list, [&kit, number](int) { kit.popup_menu(number); });
    }
}

void MainWindow::create_navigation()
{
    UiKit& kit = app_.kit();
    const int width = kit.rect(navigation).width;
    kit.delete_buttons(navigation);
    for (const char* title : navigation_titles)
        kit.insert_button(navigation, title, width);
    kit.on_button_click(navigation, [this](int button) { navigate(button); });
    navigate(0);
}

void MainWindow::navigate(int page)
{
    UiKit& kit = app_.kit();
    const int count = kit.button_count(navigation);
    for (int button = 0; button < count; ++button) {
        kit.set_button_text_color(navigation, button, button == page ? active_color : idle_color);
        kit.set_button_selected(navigation, button, button == page);
    }
    kit.set_current_page(pages, page);
}

void MainWindow::show_video_site_page(int page)
{
    app_.kit().set_current_page(video_site_tabs, page);
    colour_video_site_tabs(video_site_page_, page);
    video_site_page_ = page;
}

void MainWindow::colour_video_site_tabs(int old_page, int new_page)
{
    UiKit& kit = app_.kit();
    if (old_page < 0) {
        for (int page = 0; page < 5; ++page)
            kit.set_page_text_color(video_site_tabs, page, idle_color);
    } else {
        kit.set_page_text_color(video_site_tabs, old_page, idle_color);
    }
    kit.set_page_text_color(video_site_tabs, new_page, active_color);
}

void MainWindow::add_menu_command(int menu, const std::string& title, std::function<void()> command)
{
    menu_commands_[{menu, title}] = std::move(command);
}

void MainWindow::dispatch_menu_command(int menu, int item)
{
    const auto command = menu_commands_.find({menu, app_.kit().menu_item_title(menu, item)});
    if (command != menu_commands_.end())
        command->second();
}

bool MainWindow::may_close()
{
    if (!download_list_ || !download_list_->has_unfinished())
        return true;
    return app_.kit().ask_yes_no("提示", "下载任务尚未完成，确定要退出吗？");
}

void MainWindow::close()
{
    UiKit& kit = app_.kit();
    kit.kill_timer(window_name, "二维码状态监控");
    if (kit.window_exists("Preview"))
        kit.destroy_window("Preview");
}
