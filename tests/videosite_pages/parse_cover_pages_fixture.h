#pragma once

#include "app/main_window.h"
#include "data/file_paths.h"
#include "support/fake_video_site.h"
#include "support/main_window_test.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QKeyEvent>
#include <string>

// The main window opened headless with the real kit, its video-site hosts pointing at a fake
// video site on 127.0.0.1.
class ParseCoverPagesTest : public MainWindowTest
{
protected:
    ParseCoverPagesTest()
    {
        use_site(site_);
        app_ptr_ = &open_main_window({}, {});
        window_ = window();
        new_tips();
    }

    MainWindow& main_window() { return *app_ptr_->main_window(); }

    // The fixture's single-part video answer with its picture addresses pointing at the fake site.
    std::string single_part_answer()
    {
        std::string answer = read_file(fixture_path("view.json")).value_or("");
        for (const std::string scheme : {"http://", "https://"}) {
            for (char digit = '0'; digit <= '3'; ++digit) {
                const std::string host = scheme + "i" + digit + ".hdslb.com";
                for (auto at = answer.find(host); at != std::string::npos; at = answer.find(host))
                    answer.replace(at, host.size(), site_.base_url());
            }
        }
        return answer;
    }
    Application& app() { return *app_ptr_; }

    void release_enter(const char* control)
    {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(widget<QWidget>(control), &release);
    }

    FakeVideoSite site_;
    Application* app_ptr_ = nullptr;
    QWidget* window_ = nullptr;
};
