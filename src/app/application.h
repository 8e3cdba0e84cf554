#pragma once

#include "download/download_engine.h"
#include "home/home_content.h"
#include "kit/qt/qt_ui_kit.h"
#include "music/audio_engine.h"
#include "services/app_paths.h"
#include "services/content_service.h"
#include "services/endpoints.h"
#include "services/tips.h"
#include "services/workers.h"
#include "videosite/video_site_client.h"
#include "wallpaper/wallpaper_catalog.h"

#include <memory>
#include <string>
#include <vector>

class MainWindow;
class StartupWindow;

// The program's global state, created empty at process start and released in one place at exit:
// the endpoints, the directories, the content service, the home lists, the worker threads with
// their loader lock, and the windows. It hands each part the narrow services it uses. `start`
// runs the start routine.
class Application
{
public:
    // Talks to the services at `endpoints`; their CA file is trusted for every web request.
    Application(QtUiKit& kit, std::string run_dir, Endpoints endpoints);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Compares the program's version with the content service's: a current copy opens the
    // start-up window and returns true; an older one (or an unreachable service) hands over to
    // the updater, opens no window and returns false.
    bool start();
    void open_main_window();

    QtUiKit& kit() { return kit_; }
    const std::string& run_dir() const { return run_dir_; }
    const Endpoints& endpoints() const { return endpoints_; }
    const ContentService& content() const { return content_; }
    const AppPaths& paths() const { return paths_; }
    void set_paths(AppPaths paths) { paths_ = std::move(paths); }
    const std::string& version_picture() const { return version_picture_; }
    void set_version_picture(std::string bytes) { version_picture_ = std::move(bytes); }
    const std::vector<HomeItem>& carousel_items() const { return carousel_items_; }
    const std::vector<HomeItem>& picture_text_items() const { return picture_text_items_; }
    void set_home_items(std::vector<HomeItem> carousel, std::vector<HomeItem> picture_text);

    SiteAccount& site_account() { return site_account_; }
    const VideoSiteClient& video_site() const { return video_site_; }
    VideoSiteClient& video_site() { return video_site_; }
    const WallpaperCatalog& wallpaper_catalog() const { return wallpaper_catalog_; }
    WallpaperCatalog& wallpaper_catalog() { return wallpaper_catalog_; }
    // The download engine of the run directory's "libxldl.so"; it outlives the download list.
    DownloadEngine& download_engine() { return download_engine_; }
    // The audio library of the run directory's "lib/libbass.so", loaded at its first use.
    AudioEngine& audio_engine() { return audio_engine_; }

    Tips& tips() { return *tips_; }
    Workers& workers() { return workers_; }
    MainWindow* main_window() { return main_window_.get(); }

private:
    QtUiKit& kit_;
    std::string run_dir_;
    Endpoints endpoints_;
    ContentService content_;
    AppPaths paths_;
    std::string version_picture_;
    std::vector<HomeItem> carousel_items_;
    std::vector<HomeItem> picture_text_items_;
    SiteAccount site_account_;
    VideoSiteClient video_site_;
    WallpaperCatalog wallpaper_catalog_{endpoints_.wallpaper_content, endpoints_.wallpaper_main};
    DownloadEngine download_engine_{run_dir_ + "/libxldl.so"};
    AudioEngine audio_engine_{run_dir_ + "/lib/libbass.so"};
    std::unique_ptr<Tips> tips_;
    std::unique_ptr<StartupWindow> startup_window_;
    std::unique_ptr<MainWindow> main_window_;
    // Last, so worker threads end before the state they use goes away.
    Workers workers_;
};
