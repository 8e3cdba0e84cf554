/*
 * Drives a stepped movement from a timer parented to the owner, so the timer is destroyed with the
 * owner if that comes first.
 */
#include "kit/qt/motion_task.h"

#include <QTimer>
#include <algorithm>

void start_motion_task(QObject* owner, MotionTask task)
{
    auto* timer = new QTimer(owner);
    // The interval and step count are held at a minimum of 1, so a zero step count cannot divide
    // by zero.
    timer->setInterval(std::max(task.interval_ms, 1));
    const int steps = std::max(task.steps, 1);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, steps, step = 0, task = std::move(task)]() mutable {
                         ++step;
                         if (task.on_step) {
                             // The value moves linearly and the last step reports `to` exactly:
                             // from 0 to 100 over 4 steps gives 25, 50, 75 and 100.
                             task.on_step(task.from + (task.to - task.from) * step / steps);
                         }
                         if (step < steps) {
                             return;
                         }
                         // Stopped before the end report, which may wait for a long while.
                         timer->stop();
                         timer->deleteLater();
                         if (task.on_end) {
                             task.on_end();
                         }
                     });
    timer->start();
}
