#pragma once

#include "app/app_paths.h"
#include "app/content_service.h"
#include "app/tips.h"
#include "app/workers.h"
#include "download/download_engine.h"
#include "home/home_content.h"
#include "videosite/video_site_client.h"

#include <memory>
#include <string>
#include <vector>

class UiKit;
class MainWindow;
class StartupWindow;

// The audio quality the video page hands to a download until the user picks another one.
inline constexpr int default_audio_quality_id = 30280;

// The program's global state, created empty at process start and released in one place at exit:
// the directories, the content service, the home lists, the worker threads with their loader
// lock, and the windows. `start` runs the start routine.
class Application
{
public:
    Application(UiKit& kit, std::string run_dir, ContentService content);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Compares the program's version with the content service's: a current copy opens the
    // start-up window and returns true; an older one (or an unreachable service) hands over to
    // the updater, opens no window and returns false.
    bool start();
    void open_main_window();

    UiKit& kit() { return kit_; }
    const std::string& run_dir() const { return run_dir_; }
    const ContentService& content() const { return content_; }
    const AppPaths& paths() const { return paths_; }
    void set_paths(AppPaths paths) { paths_ = std::move(paths); }
    const std::string& version_picture() const { return version_picture_; }
    void set_version_picture(std::string bytes) { version_picture_ = std::move(bytes); }
    int audio_quality_id() const { return audio_quality_id_; }
    void set_audio_quality_id(int id) { audio_quality_id_ = id; }
    const std::vector<HomeItem>& carousel_items() const { return carousel_items_; }
    const std::vector<HomeItem>& picture_text_items() const { return picture_text_items_; }
    void set_home_items(std::vector<HomeItem> carousel, std::vector<HomeItem> picture_text);

    SiteAccount& site_account() { return site_account_; }
    const VideoSiteClient& video_site() const { return video_site_; }
    VideoSiteClient& video_site() { return video_site_; }
    // The download engine of the run directory's "libxldl.so"; it outlives the download list.
    DownloadEngine& download_engine() { return download_engine_; }

    Tips& tips() { return *tips_; }
    Workers& workers() { return workers_; }
    MainWindow* main_window() { return main_window_.get(); }

private:
    UiKit& kit_;
    std::string run_dir_;
    ContentService content_;
    AppPaths paths_;
    std::string version_picture_;
    int audio_quality_id_ = 0;
    std::vector<HomeItem> carousel_items_;
    std::vector<HomeItem> picture_text_items_;
    SiteAccount site_account_;
    VideoSiteClient video_site_{site_account_};
    DownloadEngine download_engine_{run_dir_ + "/libxldl.so"};
    std::unique_ptr<Tips> tips_;
    std::unique_ptr<StartupWindow> startup_window_;
    std::unique_ptr<MainWindow> main_window_;
    // Last, so worker threads end before the state they use goes away.
    Workers workers_;
};
