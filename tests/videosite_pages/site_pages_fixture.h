#pragma once

#include "app/main_window.h"
#include "data/file_paths.h"
#include "services/app_paths.h"
#include "shell/shell_fixture.h"
#include "support/fake_video_site.h"
#include "support/test_certificates.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// A stand-in for the desktop's opener "xdg-open", found first on PATH while it lives, that
// writes down each target it is asked to open, one per line.
class FakeOpener
{
public:
    FakeOpener() : path_(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        const auto opener = folder_ / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record().string()
                              << "'\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        setenv("PATH", (folder_.path().string() + ":" + path_).c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", path_.c_str(), 1); }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // Everything opened so far.
    std::string opened() const { return read_file(record().string()).value_or(""); }

private:
    std::filesystem::path record() const { return folder_ / "opened.txt"; }

    TempDir folder_;
    std::string path_;
};

// The main window of the program pointed at a fake video site on 127.0.0.1, served over HTTPS
// so that the site's "//host/..." picture addresses load as well.
class SitePagesTest : public ShellTest
{
protected:
    SitePagesTest()
        : certificates_(make_test_certificates(certificate_dir_.path())), site_(certificates_)
    {}

    Endpoints chosen_endpoints(Endpoints configured) override
    {
        return site_.endpoints_for(std::move(configured));
    }

    Application& open()
    {
        Application& app = open_main_window({}, {});
        create_app_directories(app.paths());
        new_tips(); // those of the start
        return app;
    }

    // Clicks a button as the user does.
    static void click(const char* button)
    {
        if (auto* target = window()->findChild<QAbstractButton*>(QString::fromUtf8(button)))
            target->click();
    }

    static QWidget* window() { return top_level("Tarnel"); }

    using Texts = std::vector<std::string>;

    // The titles of the notifications that appeared since the last call.
    static Texts new_tips()
    {
        Texts titles;
        for (auto* box : window()->findChildren<QGroupBox*>()) {
            // Copies of the tip template keep its name; the template itself stays hidden.
            if (box->objectName() == "分组框_弹出提示" && box->isVisible() &&
                !box->property("seen_by_test").toBool()) {
                box->setProperty("seen_by_test", true);
                titles.push_back(box->title().toStdString());
            }
        }
        return titles;
    }

    // Runs `action` and returns the text of the message box it opened (closing it), or "".
    static std::string message_of(const std::function<void()>& action)
    {
        std::string text;
        QTimer closer;
        closer.callOnTimeout([&text] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text().toStdString();
                box->close();
            }
        });
        closer.start(20);
        action();
        return text;
    }

    TempDir certificate_dir_;
    TestCertificates certificates_;
    FakeVideoSite site_;
};
