/*
 * Builds and runs the main window. open loads the window, plays its entrance animation, applies
 * the skins, fills the navigation bar, hooks the two close events, starts the download engine and
 * then creates every page. create_pages pairs each page with its Qt view and with the shared
 * services held by Application; pages that hand work on get callbacks that capture this window or
 * its download list, all of which the window owns. navigate keeps the toolbar selection, the
 * visible tab and each page's visit work in step; may_close and close are the window's close
 * hooks.
 */
#include "app/main_window.h"

#include "app/application.h"
#include "app/views/qt_comment_view.h"
#include "app/views/qt_cover_view.h"
#include "app/views/qt_home_view.h"
#include "app/views/qt_music_view.h"
#include "app/views/qt_video_parse_view.h"
#include "app/views/qt_video_search_view.h"
#include "app/views/qt_wallpaper_view.h"
#include "app/window_skins.h"
#include "data/file_paths.h"
#include "download/download_list.h"
#include "download/download_task_journal.h"
#include "download/download_task_store.h"
#include "download/history_list.h"
#include "home/home_page.h"
#include "kit/qt/dbus_notifications.h"
#include "kit/window_kit.h"
#include "music/builtin_music_resolver.h"
#include "music/music_list.h"
#include "music/music_page.h"
#include "music/preview_player.h"
#include "platform/ini_file.h"
#include "services/main_page.h"
#include "services/menu_commands.h"
#include "services/workers.h"
#include "ui_HomePage.h"
#include "ui_MusicPage.h"
#include "ui_VideoSitePage.h"
#include "ui_WallpaperPage.h"
#include "videosite/comment_page.h"
#include "videosite/cover_page.h"
#include "videosite/personal_page.h"
#include "videosite/player_request.h"
#include "videosite/search_page.h"
#include "videosite/video_parse_page.h"
#include "videosite/video_site_client.h"
#include "videosite/video_site_tabs.h"
#include "wallpaper/wallpaper_page.h"

#include <charconv>
#include <vector>

namespace {

constexpr const char* window_name = "Tarnel";
constexpr const char* pages = "选择夹_页面";
constexpr const char* navigation = "工具条_导航";

// Button order is page order: navigate uses a button's index both as the tab index and as a
// MainPage value, so this list, the tabs and MainPage must stay in the same order.
const char* const navigation_titles[] = {"首页", "视频解析", "音乐解析", "壁纸大全", "下载管理"};

// The outside music service when one is configured, else the built-in resolver.
std::shared_ptr<const MusicService> music_service(const Endpoints& endpoints)
{
    // A configured outside music address takes precedence; only when it is empty does the built-in
    // resolver get the five platform hosts.
    if (!endpoints.music.empty())
        return std::make_shared<OutsideMusicService>(endpoints.music);
    return std::make_shared<BuiltinMusicResolver>(
        MusicPlatformHosts{endpoints.music_netease, endpoints.music_qq, endpoints.music_kugou,
                           endpoints.music_kuwo, endpoints.music_migu});
}

// A whole number of the settings file; `otherwise` when the key is missing or not a number.
int setting_number(const std::string& file, const std::string& key, int otherwise)
{
    const std::string text = read_ini_value(file, key);
    int value = 0;
    // from_chars takes no leading space or plus sign and stops at the first non-digit. So "12"
    // gives 12, "12a" stops before 'a' and fails the end check, and a value beyond int range
    // reports an error; both of those fall back to `otherwise`.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The emptiness test makes a missing key give `otherwise` explicitly; from_chars would also
    // reject empty text.
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value
                                                                                     : otherwise;
}

} // namespace

MainWindow::MainWindow(Application& app)
    : app_(app), pages_(app.kit().tabs(pages)), navigation_(app.kit().toolbar(navigation))
{}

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
    // The first tab is shown before the toolbar exists; create_navigation later selects page 0
    // again through navigate.
    pages_.set_current_page(0);
    apply_skins();
    create_navigation();
    kit.on_window_closing(window_name, [this] { close(); });
    // The kit receives may_close's answer for each close request, while the closing hook above
    // runs close.
    kit.on_close_request(window_name, [this] { return may_close(); });

    DownloadEngine& engine = app_.download_engine();
    // The CA file and user agent are set before init is called.
    engine.set_ca_file(app_.endpoints().ca_file);
    // The video site's stream hosts refuse requests that do not come from a current browser.
    engine.set_user_agent(desktop_user_agent);
    const bool engine_ready = engine.init();
    // A failed engine start only shows a failure tip; the pages below are still created.
    app_.tips().show_outcome(engine_ready, "迅雷引擎初始成功", "迅雷引擎初始失败");
    create_pages();
    // The first wallpaper page loads in the background from the start.
    wallpaper_page_->preload();
}

void MainWindow::create_pages()
{
    UiKit& kit = app_.kit();
    const AppPaths& paths = app_.paths();
    Tips& tips = app_.tips();
    const VideoSiteClient& site = app_.video_site();
    // A missing Menu.ex gives the menus an empty skin text rather than stopping the start.
    menu_commands_ = std::make_unique<MenuCommands>(
        kit, paths.icon_dir, read_file(paths.kernel_skin_dir + "Menu.ex").value_or(""));
    video_site_tabs_ = std::make_unique<VideoSiteTabs>(kit);

    history_list_ =
        std::make_unique<HistoryList>(kit, tips, app_.workers(), app_.run_dir(), paths.icon_dir);
    home_view_ =
        std::make_unique<QtHomeView>(*app_.kit().forms().page_form<Ui::HomePage>("页面_首页"));
    // The carousel and picture-text items are the ones the start-up window loaded before this
    // window opened.
    home_page_ = std::make_unique<HomePage>(*home_view_, kit, tips, app_.carousel_items(),
                                            app_.picture_text_items());
    home_page_->show();
    // Quick-start buttons go through navigate, so the toolbar selection follows them; the MainPage
    // value must equal the button index.
    home_page_->on_quick_start([this](MainPage page) { navigate(static_cast<int>(page)); });
    // One video-site form feeds the comment, cover, video-parse and search views; the later views
    // look it up again by the same name.
    const Ui::VideoSitePage& site_form =
        *app_.kit().forms().page_form<Ui::VideoSitePage>("页面_视频");
    comment_view_ = std::make_unique<QtCommentView>(site_form, tips);
    comment_page_ =
        std::make_unique<CommentPage>(*comment_view_, kit, paths.barrage_dir, site, app_.workers());
    cover_view_ = std::make_unique<QtCoverView>(site_form, tips);
    cover_page_ =
        std::make_unique<CoverPage>(*cover_view_, kit, site, app_.workers(), paths.cover_dir);
    // Created before the download list, which receives a pointer to it. It is declared before the
    // list, so it is destroyed after the list.
    download_tasks_ = std::make_unique<DownloadTaskJournal>(kit, app_.workers(),
                                                            download_task_file(paths.config_dir));
    download_list_ = std::make_unique<DownloadList>(
        kit, tips, app_.download_engine(), paths.kernel_skin_dir, app_.run_dir(),
        site.web_base() + "/", history_list_.get(), download_tasks_.get());
    DownloadList& downloads = *download_list_;
    notifications_ = std::make_unique<DbusNotifications>();
    downloads.notify_with(*notifications_);
    // Address refreshes run on the video-site worker queue. The lambda holds its own worker copy
    // of the client and ties each stream request to the task's stop token. Both main addresses and
    // their backup lists come back.
    downloads.fetch_addresses_with(
        app_.workers().queue(WorkService::VideoSite),
        [site = site.for_worker()](const VideoPartSource& part, std::stop_token stop) {
            const StreamPair streams = site.with_stop(std::move(stop))
                                           .get_streams(part.video_id, part.cid, part.video_quality,
                                                        part.audio_quality, part.codec);
            return FreshAddresses{streams.video_url, streams.audio_url, streams.video_backup_urls,
                                  streams.audio_backup_urls};
        });
    // The download settings: "启动时继续未完成的任务" (on unless 0), how many downloads run at
    // once (3) and the speed limit in KiB/s (0, none).
    const std::string settings = paths.config_dir + "Settings.ini";
    // Any text except exactly "0", a missing key included, leaves resuming on.
    const bool resume = read_ini_value(settings, "Download/ResumeAtStart") != "0";
    // For example, MaxRunning=abc or an absent key gives 3 downloads at once, and an absent
    // SpeedLimit gives 0.
    downloads.set_limits(setting_number(settings, "Download/MaxRunning", 3),
                         setting_number(settings, "Download/SpeedLimit", 0));
    // Saved rows reach the list only through this callback, together with the resume choice read
    // above.
    download_tasks_->load([&downloads, resume](std::vector<DownloadRecord> records) {
        downloads.restore(std::move(records), resume);
    });
    video_parse_view_ = std::make_unique<QtVideoParseView>(
        *app_.kit().forms().page_form<Ui::VideoSitePage>("页面_视频"),
        read_file(paths.kernel_skin_dir + "ChoiceboxEx.ex").value_or(""));
    // The page can ask whether a row with a given title and folder already exists, and can add a
    // video part with its stream addresses and backups.
    video_parse_page_ = std::make_unique<VideoParsePage>(
        *video_parse_view_, kit, tips, site, app_.workers(),
        VideoPartDownloads{[&downloads](const std::string& title, const std::string& folder) {
                               return downloads.has_row(title, folder);
                           },
                           [&downloads](const VideoPartDownload& part) {
                               return downloads.add_video_part(
                                   part.source, part.video_url, part.audio_url, part.folder,
                                   part.cover, part.title, part.video_backups, part.audio_backups);
                           }},
        paths.video_dir);
    // The pop-up menu of the parse list gets its entries from the page that owns that list.
    menu_commands_->create(PopupMenu::VideoParts, kit.column_list("列表框_视频解析"),
                           video_parse_page_->menu_entries());
    personal_page_ = std::make_unique<PersonalPage>(
        kit, tips, app_.workers(), site, app_.site_account(), app_.endpoints().passport,
        PersonalPageFiles{paths.config_dir + "UserData.db", paths.icon_dir, paths.kernel_skin_dir});
    video_search_view_ = std::make_unique<QtVideoSearchView>(
        *app_.kit().forms().page_form<Ui::VideoSitePage>("页面_视频"));
    // A search result hands its bvid to the parse, cover or comment page. Those pages were created
    // above, so the members these lambdas read are already set when a handover runs.
    search_page_ = std::make_unique<SearchPage>(
        *video_search_view_, kit, tips, app_.workers(), site, paths.icon_dir,
        SearchHandOver{*video_site_tabs_,
                       [this](const std::string& bvid) { video_parse_page_->parse_video(bvid); },
                       [this](const std::string& bvid) { cover_page_->parse_cover(bvid); },
                       [this](const std::string& bvid) { comment_page_->parse_comments(bvid); }});
    menu_commands_->create(PopupMenu::SearchResults, kit.icon_list("列表框_视频搜索_结果"),
                           search_page_->menu_entries());
    music_view_ =
        std::make_unique<QtMusicView>(*app_.kit().forms().page_form<Ui::MusicPage>("页面_音乐"));
    music_list_ = std::make_unique<MusicList>(kit.column_list("列表框_音乐解析"), *music_view_);
    // The player plays rows of the music list it is given, and MusicPage's play link forwards a
    // row index to it.
    preview_player_ = std::make_unique<PreviewPlayer>(kit, tips, app_.audio_engine(),
                                                      app_.workers(), *music_list_);
    music_page_ = std::make_unique<MusicPage>(
        *music_view_, kit, tips, app_.workers(), *menu_commands_, *music_list_,
        MusicPageLinks{[this](int row) { preview_player_->play_row(row); },
                       [&downloads](MusicDownload song) {
                           // Music downloads become ordinary download-list rows of kind Music, and
                           // the song's completion callback moves into the row.
                           downloads.add_download_row(DownloadKind::Music, song.address, "",
                                                      song.folder, song.picture, song.title, "",
                                                      std::move(song.completed));
                       }},
        MusicPlaces{music_service(app_.endpoints()), paths.music_dir});
    wallpaper_view_ = std::make_unique<QtWallpaperView>(
        *app_.kit().forms().page_form<Ui::WallpaperPage>("页面_壁纸"));
    // One view object fills both view parameters. Downloaded wallpapers and desktop wallpapers use
    // separate folders, and the page's settings live in Wallpaper.ini.
    wallpaper_page_ = std::make_unique<WallpaperPage>(
        *wallpaper_view_, *wallpaper_view_, kit, tips, app_.workers(), app_.wallpaper_catalog(),
        *menu_commands_,
        WallpaperFolders{paths.wallpaper_dir, paths.data_dir + "DesktopWallpaper/"},
        paths.config_dir + "Wallpaper.ini");
}

void MainWindow::apply_skins()
{
    UiKit& kit = app_.kit();
    const std::string& skin_dir = app_.paths().kernel_skin_dir;
    for (const auto& use : main_window_skins()) {
        // Each skin file is read once per entry and applied to every control that entry lists; a
        // missing file gives every one of those controls an empty skin.
        const std::string skin = read_file(skin_dir + use.file).value_or("");
        for (const char* control : use.controls)
            kit.control(control).set_skin(skin);
    }
}

void MainWindow::create_navigation()
{
    // Every button gets the toolbar's current width.
    const int width = navigation_.rect().width;
    // Deleting the old buttons first means a repeated call does not leave duplicates.
    navigation_.delete_buttons();
    for (const char* title : navigation_titles)
        navigation_.insert_button(title, width);
    navigation_.on_button_click([this](int button) { navigate(button); });
    // This runs from open before create_pages, so here every page pointer is still null.
    navigate(0);
}

void MainWindow::navigate(int page)
{
    const int count = navigation_.button_count();
    // Every button is recoloured and set selected or not, so for a page in range exactly one
    // button shows as chosen. For example, page 2 selects button 2 and shows MainPage value 2.
    for (int button = 0; button < count; ++button) {
        navigation_.set_button_text_color(button, navigation_text_color(button == page));
        navigation_.set_button_selected(button, button == page);
    }
    pages_.set_current_page(page);
    const auto shown = static_cast<MainPage>(page);
    // The personal page hears on every navigation whether the site page is shown, so leaving that
    // page sends false.
    if (personal_page_)
        personal_page_->set_site_page_shown(shown == MainPage::VideoSite);
    // A saved sign-in is restored on each visit of the video-site page, not only the first.
    if (shown == MainPage::VideoSite && personal_page_)
        personal_page_->restore_saved_sign_in();
    // The audio library starts on the first visit of the music page that succeeds.
    if (shown == MainPage::Music && preview_player_)
        preview_player_->init_audio();
    // Each time the wallpaper page is shown, the page is told of the visit.
    if (shown == MainPage::Wallpaper && wallpaper_page_)
        wallpaper_page_->visit();
}

bool MainWindow::may_close()
{
    // With no list yet, or no unfinished download, the window closes without asking.
    if (!download_list_ || !download_list_->has_unfinished())
        return true;
    return app_.kit().ask_yes_no("提示", "下载任务尚未完成，确定要退出吗？");
}

void MainWindow::close()
{
    // The window's timers (the sign-in poll among them) stop with the window.
    if (wallpaper_page_)
        wallpaper_page_->actions().close_preview();
}
