/*
 * Keeps named repeating timers as direct QTimer children of a window, found by object name, so a
 * window has at most one timer of each name and its timers go when it is deleted. Restarting a
 * name reuses its timer and replaces its callback.
 */
#include "kit/qt/window_timers.h"

#include <QTimer>
#include <QWidget>

namespace {

QTimer* find_timer(QWidget* window, const QString& name)
{
    return window->findChild<QTimer*>(name, Qt::FindDirectChildrenOnly);
}

} // namespace

namespace window_timers {

void start(QWidget* window, const std::string& name, int period_ms, std::function<void()> tick)
{
    const QString key = QString::fromStdString(name);
    QTimer* timer = find_timer(window, key);
    // A period of zero or less stops the named timer instead of starting it.
    if (period_ms <= 0) {
        if (timer) {
            timer->stop();
        }
        return;
    }
    if (!timer) {
        timer = new QTimer(window);
        timer->setObjectName(key);
    }
    // A timer is stopped rather than deleted, so a handler may restart or kill its own timer.
    QObject::disconnect(timer, &QTimer::timeout, nullptr, nullptr);
    // The timer is the connection's context, so the connection ends with the timer; an empty tick
    // runs nothing.
    QObject::connect(timer, &QTimer::timeout, timer, [tick = std::move(tick)] {
        if (tick) {
            tick();
        }
    });
    timer->start(period_ms);
}

void kill(QWidget* window, const std::string& name)
{
    if (QTimer* timer = find_timer(window, QString::fromStdString(name))) {
        timer->stop();
    }
}

} // namespace window_timers
