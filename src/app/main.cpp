#include "app/application.h"
#include "data/run_directory.h"
#include "kit/qt/qt_ui_kit.h"
#include "net/web_fetch.h"

#include <QApplication>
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
    QApplication qt_application(argc, argv);
    init_web_requests();
    QtUiKit kit;
    Application application(kit, run_directory(), ContentService());
    if (!application.start())
        return 0;
    return qt_application.exec();
}
