#pragma once

#include <QApplication>
#include <cstdio>

// The Qt application of a benchmark that drives the real window: on the offscreen platform, with
// its debug and warning messages (a warning at every fading notification) left out of the
// figures' output.
class OffscreenApplication
{
public:
    OffscreenApplication(int& argc, char** argv) : qt_((prepare(), argc), argv) {}

private:
    static void prepare()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(&quiet);
    }
    static void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtDebugMsg && type != QtWarningMsg)
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }

    QApplication qt_;
};
