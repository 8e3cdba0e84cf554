/*
 * Builds the program's shared state and runs its start routine: the constructor wires each service
 * to the given endpoints, `start` opens the start-up window or hands over to the updater, and
 * `open_main_window` builds the tips and the main window.
 */
#include "app/application.h"

#include "app/main_window.h"
#include "app/startup_window.h"
#include "app/updater.h"
#include "kit/window_kit.h"
#include "net/web_fetch.h"

Application::Application(QtUiKit& kit, std::string run_dir, Endpoints endpoints)
    : kit_(kit), run_dir_(std::move(run_dir)), endpoints_(std::move(endpoints)),
      content_(endpoints_.content), video_site_(site_account_, endpoints_.video_api,
                                                endpoints_.video_web, endpoints_.video_comment)
{
    trust_extra_ca_file(endpoints_.ca_file);
}

Application::~Application() = default;

bool Application::start()
{
    const StartDecision decision = decide_start(content_);
    if (!decision.open_start_window) {
        if (!run_updater(content_, decision.updater_md5, decision.updater_address, run_dir_))
            kit_.error_box(updater_missing_title, updater_missing_text);
        return false;
    }
    startup_window_ = std::make_unique<StartupWindow>(*this);
    startup_window_->open();
    return true;
}

void Application::open_main_window()
{
    // tips() dereferences tips_ unchecked, so it is created before the main window.
    tips_ = std::make_unique<Tips>(kit_, paths_.icon_dir);
    main_window_ = std::make_unique<MainWindow>(*this);
    main_window_->open();
}

void Application::set_home_items(std::vector<HomeItem> carousel, std::vector<HomeItem> picture_text)
{
    carousel_items_ = std::move(carousel);
    picture_text_items_ = std::move(picture_text);
}
