#include "support/qt_test_application.h"

#include <QApplication>

void ensure_qt_application()
{
    if (QApplication::instance() != nullptr)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tarnel_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt must not be torn down by the exit handlers, after its own statics.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}
