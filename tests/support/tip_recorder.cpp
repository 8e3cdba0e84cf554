#include "support/tip_recorder.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <utility>

TipRecorder& TipRecorder::instance()
{
    // Made once the application exists and kept as long as it lives.
    static TipRecorder* recorder = new TipRecorder;
    return *recorder;
}

TipRecorder::TipRecorder() : QObject(QApplication::instance())
{
    QApplication::instance()->installEventFilter(this);
}

std::vector<std::string> TipRecorder::take()
{
    return std::exchange(titles_, {});
}

bool TipRecorder::eventFilter(QObject* watched, QEvent* event)
{
    // Copies of the tip template keep its name; the template itself is never shown.
    if (event->type() == QEvent::Show &&
        watched->objectName() == QStringLiteral("分组框_弹出提示")) {
        if (auto* box = qobject_cast<QGroupBox*>(watched))
            titles_.push_back(box->title().toStdString());
    }
    return false;
}
