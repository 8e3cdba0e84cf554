/*
 * QtToolbarView reaches the toolbar behind the named frame widget through Toolbar::of, and
 * forwards each button call to it on the user-interface thread. Calls on one button's own widget
 * go through with_button or a null check, so a button number with no button does nothing or gives
 * the fallback. Calls on the whole toolbar, such as insert, clear, width, data and selection, go
 * to the Toolbar directly with the number as given.
 */
#include "kit/qt/qt_toolbar_view.h"

#include "kit/qt/control_events.h"
#include "kit/qt/control_style.h"
#include "kit/qt/toolbar.h"

#include <QAbstractButton>

template <typename Work> void QtToolbarView::with_button(int button, Work&& work)
{
    with([&](QWidget* frame) {
        // button() gives null for a number with no button, which ends the work here.
        if (QAbstractButton* target = Toolbar::of(frame)->button(button)) {
            work(target);
        }
    });
}

int QtToolbarView::insert_button(const std::string& title, int width, const std::string& data)
{
    // -1 when no frame has the name; otherwise whatever the toolbar's insert returns.
    return read(-1, [&](QWidget* frame) { return Toolbar::of(frame)->insert(title, width, data); });
}

void QtToolbarView::delete_buttons()
{
    with([](QWidget* frame) { Toolbar::of(frame)->clear(); });
}

int QtToolbarView::button_count() const
{
    return read(0, [](QWidget* frame) { return Toolbar::of(frame)->count(); });
}

std::string QtToolbarView::button_title(int button) const
{
    return read(std::string(), [&](QWidget* frame) {
        QAbstractButton* target = Toolbar::of(frame)->button(button);
        // Empty both when the frame is missing and when the button is.
        return target ? target->text().toStdString() : std::string();
    });
}

void QtToolbarView::set_button_width(int button, int width)
{
    with([&](QWidget* frame) { Toolbar::of(frame)->set_width(button, width); });
}

void QtToolbarView::set_button_text_color(int button, Argb color)
{
    with_button(button,
                [&](QAbstractButton* target) { control_style::set_text_color(target, color); });
}

bool QtToolbarView::button_enabled(int button) const
{
    return read(false, [&](QWidget* frame) {
        QAbstractButton* target = Toolbar::of(frame)->button(button);
        // False for a missing frame or button as well, so false does not tell disabled from
        // absent.
        return target && target->isEnabled();
    });
}

void QtToolbarView::set_button_enabled(int button, bool enabled)
{
    with_button(button, [&](QAbstractButton* target) { target->setEnabled(enabled); });
}

std::string QtToolbarView::button_data(int button) const
{
    return read(std::string(), [&](QWidget* frame) { return Toolbar::of(frame)->data(button); });
}

void QtToolbarView::set_button_selected(int button, bool selected)
{
    with([&](QWidget* frame) { Toolbar::of(frame)->set_selected(button, selected); });
}

int QtToolbarView::selected_button() const
{
    // -1 when no frame has the name.
    return read(-1, [](QWidget* frame) { return Toolbar::of(frame)->selected(); });
}

void QtToolbarView::on_button_click(std::function<void(int button)> handler)
{
    // Registered once on the frame rather than on each button; the handler receives the button
    // number.
    with([&](QWidget* frame) { events().on_button_click(frame, std::move(handler)); });
}
