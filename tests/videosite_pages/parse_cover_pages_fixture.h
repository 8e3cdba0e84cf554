#pragma once

#include "app/main_window.h"
#include "data/file_paths.h"
#include "services/endpoints.h"
#include "shell/shell_fixture.h"
#include "support/fake_video_site.h"
#include "support/test_paths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <string>
#include <vector>

// The main window opened headless with the real kit, its video-site hosts pointing at a fake
// video site on 127.0.0.1.
class ParseCoverPagesTest : public ShellTest
{
protected:
    ParseCoverPagesTest()
    {
        app_ptr_ = &open_main_window({}, {});
        window_ = top_level("Tarnel");
        new_tips();
    }

    Endpoints chosen_endpoints(Endpoints configured) override
    {
        return site_.endpoints_for(std::move(configured));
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

    template <typename Widget> Widget* widget(const char* name)
    {
        return window_ ? window_->findChild<Widget*>(QString::fromUtf8(name)) : nullptr;
    }

    // Clicks the button as the user does (a disabled button ignores it).
    void click(const char* button)
    {
        auto* target = widget<QAbstractButton>(button);
        ASSERT_NE(target, nullptr) << button;
        target->click();
    }

    void release_enter(const char* control)
    {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(widget<QWidget>(control), &release);
    }

    // The titles of the tips that appeared since the last call, oldest first.
    std::vector<std::string> new_tips()
    {
        std::vector<std::string> titles;
        if (!window_)
            return titles;
        for (auto* box : window_->findChildren<QGroupBox*>()) {
            // Copies of the tip template keep its name; the template itself stays hidden.
            if (box->objectName() == "分组框_弹出提示" && box->isVisible() &&
                !box->property("seen_by_test").toBool()) {
                box->setProperty("seen_by_test", true);
                titles.push_back(box->title().toStdString());
            }
        }
        return titles;
    }

    using Texts = std::vector<std::string>;

    FakeVideoSite site_;
    Application* app_ptr_ = nullptr;
    QWidget* window_ = nullptr;
};
