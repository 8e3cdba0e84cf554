#include "app/application.h"
#include "app/windows/program_windows.h"
#include "data/run_directory.h"
#include "kit/qt/qt_ui_kit.h"
#include "net/web_fetch.h"

#include <QApplication>
#include <QDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt aborts without a display; say plainly what is missing instead.
bool has_display()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
           std::getenv("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv)
{
    if (!has_display()) {
        std::fprintf(stderr, "Tarnel needs a graphical display: DISPLAY is not set.\n");
        return 1;
    }
    // A peer that resets a connection must fail only that transfer, never end the program.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication qt_application(argc, argv);
    init_web_requests();
    const std::string run_dir = run_directory();
    // Skins name their pictures as "skin:Image/...", relative to the run directory's Skin/ tree.
    QDir::addSearchPath("skin", QString::fromStdString(run_dir + "/Skin"));
    QtUiKit kit(program_window_forms());
    Application application(kit, run_dir, load_run_directory_endpoints(run_dir));
    if (!application.start())
        return 0;
    return qt_application.exec();
}
