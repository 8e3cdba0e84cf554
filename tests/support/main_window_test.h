#pragma once

#include "app/application.h"
#include "app/windows/program_windows.h"
#include "kit/qt/qt_ui_kit.h"
#include "net/web_fetch.h"
#include "services/endpoints.h"
#include "support/content_tree.h"
#include "support/fake_video_site.h"
#include "support/qt_test_application.h"
#include "support/temp_dir.h"
#include "support/tip_recorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The fixture of every test that opens the main window: a run directory with the program's
// bundled Skin/ tree, a content service on 127.0.0.1 that serves a copy of the bundled Content/
// tree, and the real window kit on Qt's offscreen platform; the pages' helpers (tips shown,
// buttons clicked); the video-site hosts the program used before come back at the end.
class MainWindowTest : public testing::Test
{
protected:
    static constexpr const char* closed_host = "http://127.0.0.1:1";

    MainWindowTest()
    {
        ensure_qt_application();
        const std::filesystem::path bundled = TARNEL_RUN_DIR_PATH;
        const auto copy = std::filesystem::copy_options::recursive |
                          std::filesystem::copy_options::overwrite_existing;
        std::filesystem::copy(bundled / "Skin", run_.path() / "Skin", copy);
        std::filesystem::copy(bundled / "Content", content_.folder(), copy);
        QDir::setSearchPaths("skin", {QString::fromStdString((run_.path() / "Skin").string())});
        kit_ = std::make_unique<QtUiKit>(program_window_forms());
        // Tips of an earlier test are not this test's.
        new_tips();
    }

    ~MainWindowTest() override
    {
        app_.reset();
        kit_.reset();
        trust_extra_ca_file({});
    }

    // Points the video-site hosts of the application made from now on at `site`.
    void use_site(const FakeVideoSite& site) { used_site_ = &site; }

    // The endpoints the program gets: those of its configuration file, pointed at the fake site
    // the test uses.
    virtual Endpoints chosen_endpoints(Endpoints configured) const
    {
        return used_site_ ? used_site_->endpoints_for(std::move(configured)) : configured;
    }

    // Called with the application as soon as it is made, before any window opens.
    virtual void prepare(Application&) {}

    // The program as it starts, with its content service named in Configuration/Endpoints.ini.
    Application& make_application(const std::string& content_base)
    {
        std::filesystem::create_directories(run_.path() / "Configuration");
        const auto ini = (run_.path() / "Configuration" / "Endpoints.ini").string();
        // The wallpaper page loads from its catalogue at start: a closed port on this machine
        // stands in for the public hosts unless a test points them at its own catalogue.
        std::ofstream(ini) << "[Hosts]\ncontent=" << content_base << "\n"
                           << "wallpaper_content=" << closed_host << "\n"
                           << "wallpaper_main=" << closed_host << "\n";
        app_ = std::make_unique<Application>(*kit_, run_.path().string(),
                                             chosen_endpoints(load_endpoints(ini)));
        prepare(*app_);
        return *app_;
    }

    // Opens the main window directly, without the start-up window, with the given home lists.
    Application& open_main_window(std::vector<HomeItem> carousel, std::vector<HomeItem> entries)
    {
        Application& app = make_application(content_.http_base());
        app.set_paths(make_app_paths(run_.path().string()));
        app.set_home_items(std::move(carousel), std::move(entries));
        app.open_main_window();
        return app;
    }

    // Pumps events until `done` holds or `timeout_ms` passes; true when it held.
    bool wait_until(const std::function<bool()>& done, int timeout_ms)
    {
        for (int waited = 0; waited < timeout_ms; waited += 20) {
            if (done())
                return true;
            pump(20);
        }
        return done();
    }

    void pump(int milliseconds) { kit_->wait_pumping(milliseconds); }

    // From now on presses `answer` in every message box as soon as it is open; box_texts_
    // collects their texts.
    void answer_boxes(QMessageBox::StandardButton answer)
    {
        box_answer_ = answer;
        if (box_answerer_.isActive())
            return;
        box_answerer_.callOnTimeout([this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box_texts_.push_back(box->text().toStdString());
                box->button(box_answer_)->click();
            }
        });
        box_answerer_.start(5);
    }

    static QWidget* top_level(const char* name)
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QString::fromUtf8(name) && widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    // The main window; null while it is not open.
    static QWidget* window() { return top_level("Tarnel"); }

    template <typename Widget> static Widget* widget(const char* name)
    {
        QWidget* shown = window();
        return shown ? shown->findChild<Widget*>(QString::fromUtf8(name)) : nullptr;
    }

    // Clicks the button as the user does (a disabled button ignores it).
    static void click(const char* button)
    {
        auto* target = widget<QAbstractButton>(button);
        ASSERT_NE(target, nullptr) << button;
        target->click();
    }

    using Texts = std::vector<std::string>;

    // The titles of the tips that appeared since the last call, oldest first.
    static Texts new_tips() { return TipRecorder::instance().take(); }

    // Saves a picture of `widget` for people to look at; nothing compares it.
    static void save_screenshot(QWidget* widget, const std::string& name)
    {
        std::filesystem::create_directories(TARNEL_SCREENSHOT_DIR);
        widget->grab().save(
            QString::fromStdString(std::string(TARNEL_SCREENSHOT_DIR) + "/" + name + ".png"));
    }

    const FakeVideoSite* used_site_ = nullptr;
    QTimer box_answerer_;
    QMessageBox::StandardButton box_answer_ = QMessageBox::No;
    std::vector<std::string> box_texts_;
    TempDir run_;
    ContentTree content_;
    std::unique_ptr<QtUiKit> kit_;
    std::unique_ptr<Application> app_;
};
