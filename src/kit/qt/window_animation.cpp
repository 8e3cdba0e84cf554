#include "kit/qt/window_animation.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QWidget>
#include <algorithm>

void play_window_animation(QWidget* window, const WindowAnimation& how)
{
    auto* group = new QParallelAnimationGroup(window);
    const int duration = std::max(how.duration_ms, 1);
    // The slide moves the inside of the window, which stays where it was placed whatever frame
    // the desktop draws around it; moving the frame instead would shift the inside by the frame's
    // size once the desktop has added it, a jump right after the window appears.
    const QRect home = window->geometry();
    if (how.slide && how.offset != 0) {
        const QRect away =
            home.translated(how.style == 2 ? QPoint(how.offset, 0) : QPoint(0, how.offset));
        auto* slide = new QPropertyAnimation(window, "geometry", group);
        slide->setDuration(duration);
        slide->setStartValue(how.reverse ? home : away);
        slide->setEndValue(how.reverse ? away : home);
        slide->setEasingCurve(QEasingCurve::OutCubic);
        group->addAnimation(slide);
    }
    if (how.fade) {
        const qreal start = std::clamp(how.start_alpha, 0, 255) / 255.0;
        auto* fade = new QPropertyAnimation(window, "windowOpacity", group);
        fade->setDuration(duration);
        fade->setStartValue(how.reverse ? 1.0 : start);
        fade->setEndValue(how.reverse ? start : 1.0);
        group->addAnimation(fade);
    }
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
