/*
 * QtSimpleControl answers every simple-control view by running work on the named widget through
 * the base with and read helpers. Text, check, colour, picture and position calls go to helper
 * namespaces (control_values, control_style, picture_view) that take any QWidget. Combo-box and
 * tab calls use with and read typed to QComboBox or QTabWidget, so on another widget kind they do
 * nothing or return their fallback. Changes the program makes to a position, a current index, the
 * item list or a tab page are wrapped in ControlEvents::ProgramChange, which keeps them apart from
 * the user's own choices reported to handlers.
 */
#include "kit/qt/qt_simple_control.h"

#include "kit/qt/control_events.h"
#include "kit/qt/control_style.h"
#include "kit/qt/control_values.h"
#include "kit/qt/picture_view.h"

#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>

std::string QtSimpleControl::text() const
{
    return read(std::string(), [](QWidget* target) { return control_values::text(target); });
}

void QtSimpleControl::set_text(const std::string& text)
{
    with([&](QWidget* target) { control_values::set_text(target, text); });
}

void QtSimpleControl::set_text_color(Argb color)
{
    with([&](QWidget* target) { control_style::set_text_color(target, color); });
}

void QtSimpleControl::set_background_color(Argb color)
{
    with([&](QWidget* target) { control_style::set_background_color(target, color); });
}

void QtSimpleControl::set_password_mode(bool masked)
{
    with([&](QWidget* target) { control_values::set_password_mode(target, masked); });
}

bool QtSimpleControl::checked() const
{
    return read(false, [](QWidget* target) { return control_values::checked(target); });
}

void QtSimpleControl::set_checked(bool checked)
{
    with([&](QWidget* target) { control_values::set_checked(target, checked); });
}

std::string QtSimpleControl::picture() const
{
    return read(std::string(), [](QWidget* target) { return picture_view::get(target); });
}

void QtSimpleControl::set_picture(const std::string& bytes)
{
    with([&](QWidget* target) { picture_view::set(target, bytes); });
}

void QtSimpleControl::set_animation_running(bool running)
{
    with([&](QWidget* target) { picture_view::set_animation_running(target, running); });
}

int QtSimpleControl::position() const
{
    return read(0, [](QWidget* target) { return control_values::position(target); });
}

void QtSimpleControl::set_position(int position)
{
    with([&](QWidget* target) {
        // The guard marks the move as the program's doing for exactly as long as the value is
        // being set.
        const ControlEvents::ProgramChange change(events());
        control_values::set_position(target, position);
    });
}

void QtSimpleControl::set_maximum(int maximum)
{
    with([&](QWidget* target) { control_values::set_maximum(target, maximum); });
}

void QtSimpleControl::on_value_changed(std::function<void(int value)> handler)
{
    with([&](QWidget* target) { events().on_value_changed(target, std::move(handler)); });
}

int QtSimpleControl::current_index() const
{
    // -1 when the widget is not a combo box; QComboBox also reports -1 when it has no current
    // item.
    return read<QComboBox>(-1, [](QComboBox* combo) { return combo->currentIndex(); });
}

void QtSimpleControl::set_current_index(int index)
{
    with<QComboBox>([&](QComboBox* combo) {
        const ControlEvents::ProgramChange change(events());
        combo->setCurrentIndex(index);
    });
}

void QtSimpleControl::insert_item(const std::string& text, const std::string& data, int item_height)
{
    with<QComboBox>([&](QComboBox* combo) {
        // The first item becomes current, which is the program's doing, not the user's.
        const ControlEvents::ProgramChange change(events());
        // The data string is stored under the item's user role, which item_data reads back.
        combo->addItem(QString::fromStdString(text), QString::fromStdString(data));
        if (item_height > 0) {
            // count() - 1 is the item just added. For example, item_height 24 gives it a size hint
            // of 0 by 24; 0 or less keeps the default height.
            combo->setItemData(combo->count() - 1, QSize(0, item_height), Qt::SizeHintRole);
        }
    });
}

int QtSimpleControl::item_count() const
{
    return read<QComboBox>(0, [](QComboBox* combo) { return combo->count(); });
}

std::string QtSimpleControl::item_data(int index) const
{
    return read<QComboBox>(std::string(), [&](QComboBox* combo) {
        // An index with no item yields an empty QVariant and so an empty string.
        return combo->itemData(index).toString().toStdString();
    });
}

void QtSimpleControl::show_popup()
{
    with<QComboBox>([](QComboBox* combo) { combo->showPopup(); });
}

int QtSimpleControl::current_page() const
{
    // -1 when the widget is not a tab widget; QTabWidget also reports -1 when it has no pages.
    return read<QTabWidget>(-1, [](QTabWidget* tabs) { return tabs->currentIndex(); });
}

void QtSimpleControl::set_current_page(int page)
{
    with<QTabWidget>([&](QTabWidget* tabs) {
        const ControlEvents::ProgramChange change(events());
        tabs->setCurrentIndex(page);
    });
}

void QtSimpleControl::set_page_text_color(int page, Argb color)
{
    // The page number indexes the tab bar; the Argb colour is converted to a QColor.
    with<QTabWidget>(
        [&](QTabWidget* tabs) { tabs->tabBar()->setTabTextColor(page, to_qcolor(color)); });
}

void QtSimpleControl::on_selection_changed(std::function<void(int index)> handler)
{
    // Registered on the widget itself, so it serves a combo box and a tab widget alike.
    with([&](QWidget* target) { events().on_selection_changed(target, std::move(handler)); });
}
