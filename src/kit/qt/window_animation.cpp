#include "kit/qt/window_animation.h"

#include <QApplication>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QWidget>
#include <algorithm>

namespace {

// Holds a window's animation still while a mouse button is down on the window. A window that
// moves between the press and the release of a click takes the release away from the control
// that was pressed, and the click is lost; held still, the click lands where the user aimed.
class StillWhilePressed : public QObject
{
public:
    StillWhilePressed(QWidget* window, QAbstractAnimation* animation)
        : QObject(animation), window_(window), animation_(animation)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return false;
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->window() != window_)
            return false;
        if (type == QEvent::MouseButtonPress && animation_->state() == QAbstractAnimation::Running)
            animation_->pause();
        else if (type == QEvent::MouseButtonRelease &&
                 static_cast<const QMouseEvent*>(event)->buttons() == Qt::NoButton &&
                 animation_->state() == QAbstractAnimation::Paused)
            animation_->resume();
        return false;
    }

private:
    QWidget* window_;
    QAbstractAnimation* animation_;
};

} // namespace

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
    new StillWhilePressed(window, group);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
