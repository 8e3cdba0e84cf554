/*
 * Each QtControl member turns one ControlView call into work on the widget of the view's name, run
 * on the user-interface thread through the with and read helpers. Getters give a neutral fallback
 * (false, an empty rect or string) when no widget has that name, and setters then do nothing. The
 * tag is kept as a dynamic Qt property on the widget itself, so it goes away with the widget, not
 * with this view. Event registrations pass the widget to the shared ControlEvents.
 */
#include "kit/qt/qt_control.h"

#include "kit/qt/control_events.h"
#include "kit/qt/control_style.h"
#include "kit/qt/window_set.h"

namespace {

// The property name shared by tag and set_tag; both must use this same name.
const char* const tag_property = "kit_tag";

} // namespace

QWidget* QtControl::widget() const
{
    // Looked up anew on each call; the view holds only the name, never the widget.
    return parts_.windows.control(name_);
}

bool QtControl::exists() const
{
    // The lambda runs only when the widget is found, so its true marks existence and the fallback
    // false marks absence.
    return read(false, [](QWidget*) { return true; });
}

KitRect QtControl::rect() const
{
    return read(KitRect{}, [](QWidget* target) { return to_kit_rect(target->geometry()); });
}

void QtControl::set_rect(const KitRect& rect)
{
    with([&](QWidget* target) { target->setGeometry(to_qrect(rect)); });
}

void QtControl::set_top(int top)
{
    // Keeps the current x and changes only the vertical position.
    with([&](QWidget* target) { target->move(target->x(), top); });
}

bool QtControl::visible() const
{
    // isHidden checks only this widget's own flag, so a control shown inside a hidden window still
    // reports true.
    return read(false, [](QWidget* target) { return !target->isHidden(); });
}

void QtControl::set_visible(bool visible)
{
    with([&](QWidget* target) {
        target->setVisible(visible);
        // A control shown by program goes over its siblings (tips, hints over pictures).
        if (visible) {
            target->raise();
        }
    });
}

bool QtControl::enabled() const
{
    return read(false, [](QWidget* target) { return target->isEnabled(); });
}

void QtControl::set_enabled(bool enabled)
{
    with([&](QWidget* target) { target->setEnabled(enabled); });
}

void QtControl::set_focus()
{
    with([](QWidget* target) { target->setFocus(Qt::OtherFocusReason); });
}

std::string QtControl::tag() const
{
    return read(std::string(), [](QWidget* target) {
        return target->property(tag_property).toString().toStdString();
    });
}

void QtControl::set_tag(const std::string& tag)
{
    with([&](QWidget* target) { target->setProperty(tag_property, QString::fromStdString(tag)); });
}

void QtControl::set_skin(const std::string& skin)
{
    with([&](QWidget* target) { control_style::set_skin(target, skin); });
}

void QtControl::lock_update()
{
    // Must be paired with unlock_update; until then the widget gets no paint events.
    with([](QWidget* target) { target->setUpdatesEnabled(false); });
}

void QtControl::unlock_update()
{
    with([](QWidget* target) { target->setUpdatesEnabled(true); });
}

void QtControl::redraw()
{
    // update schedules a repaint through the event loop rather than painting now.
    with([](QWidget* target) { target->update(); });
}

void QtControl::on_click(std::function<void()> handler)
{
    // With no such widget the handler is dropped here and never registered.
    with([&](QWidget* target) { events().on_click(target, std::move(handler)); });
}

void QtControl::on_key_up(std::function<void(int key)> handler)
{
    with([&](QWidget* target) { events().on_key_up(target, std::move(handler)); });
}

void QtControl::on_focus(std::function<void(bool gained)> handler)
{
    with([&](QWidget* target) { events().on_focus(target, std::move(handler)); });
}
