#pragma once

#include "app/main_window.h"
#include "data/file_paths.h"
#include "services/app_paths.h"
#include "support/fake_video_site.h"
#include "support/main_window_test.h"
#include "support/test_certificates.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The main window of the program pointed at a fake video site on 127.0.0.1, served over HTTPS
// so that the site's "//host/..." picture addresses load as well.
class SitePagesTest : public MainWindowTest
{
protected:
    SitePagesTest()
        : certificates_(make_test_certificates(certificate_dir_.path())), site_(certificates_)
    {
        use_site(site_);
    }

    Application& open()
    {
        Application& app = open_main_window({}, {});
        create_app_directories(app.paths());
        new_tips(); // those of the start
        return app;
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
