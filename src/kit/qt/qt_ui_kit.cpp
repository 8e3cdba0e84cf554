/*
 * QtUiKit is the Qt side of the kit. It owns the set of open windows, the control event handlers,
 * a QObject passed to every motion task, the menus, and caches of view objects keyed by control
 * name. Nearly every public call runs its work through gui_.call, so Qt objects are touched on the
 * user-interface thread. wait_pumping and process_events instead check the thread themselves, post
 * hands work to gui_, and prepare_picture runs on the caller's thread. The view accessors resolve
 * through three caches (simple, list, toolbar) and only cast the object they get to the interface
 * asked for.
 */
#include "kit/qt/qt_ui_kit.h"

#include "kit/qt/control_events.h"
#include "kit/qt/motion_task.h"
#include "kit/qt/picture_view.h"
#include "kit/qt/prepared_picture.h"
#include "kit/qt/tip_box.h"
#include "kit/qt/window_animation.h"
#include "kit/qt/window_set.h"
#include "kit/qt/window_timers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <thread>
#include <utility>

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString qt_text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

QtUiKit::QtUiKit(WindowForms forms)
    : windows_(std::make_unique<WindowSet>(std::move(forms))),
      events_(std::make_unique<ControlEvents>()), motions_(std::make_unique<QObject>())
{}

QtUiKit::~QtUiKit()
{
    // shut_down runs in the destructor body, before any member is destroyed, so windows_ and
    // events_ still exist while it runs.
    shut_down();
}

const WindowForms& QtUiKit::forms() const
{
    return windows_->forms();
}

QWidget* QtUiKit::widget(const std::string& control) const
{
    return windows_->control(control);
}

QWidget* QtUiKit::window_widget(const std::string& window) const
{
    return windows_->window(window);
}

// Windows and timers.

bool QtUiKit::load_window(const std::string& window)
{
    return gui_.call([&] {
        // An already open window counts as loaded, and no second copy is made.
        if (windows_->window(window)) {
            return true;
        }
        QWidget* loaded = windows_->load(window);
        if (loaded) {
            // Designed movies are loaded only for a window just loaded, never again for one
            // already open.
            picture_view::load_designed_movies(loaded);
        }
        return loaded != nullptr;
    });
}

void QtUiKit::destroy_window(const std::string& window)
{
    gui_.call([&] { windows_->destroy(window); });
}

bool QtUiKit::window_exists(const std::string& window) const
{
    return gui_.call([&] { return windows_->window(window) != nullptr; });
}

KitRect QtUiKit::window_rect(const std::string& window) const
{
    return gui_.call([&] {
        QWidget* target = windows_->window(window);
        // An empty KitRect when no window has that name.
        return target ? to_kit_rect(target->geometry()) : KitRect{};
    });
}

void QtUiKit::play_window_animation(const std::string& window, const WindowAnimation& how)
{
    gui_.call([&] {
        if (QWidget* target = windows_->window(window)) {
            ::play_window_animation(target, how);
        }
    });
}

void QtUiKit::start_timer(const std::string& window, const std::string& timer, int period_ms,
                          std::function<void()> tick)
{
    gui_.call([&] {
        if (QWidget* target = windows_->window(window)) {
            window_timers::start(target, timer, period_ms, std::move(tick));
        }
    });
}

void QtUiKit::kill_timer(const std::string& window, const std::string& timer)
{
    gui_.call([&] {
        if (QWidget* target = windows_->window(window)) {
            window_timers::kill(target, timer);
        }
    });
}

void QtUiKit::start_motion(MotionTask task)
{
    // Every task is given the same motions_ object.
    gui_.call([&] { start_motion_task(motions_.get(), std::move(task)); });
}

void QtUiKit::wait_pumping(int milliseconds)
{
    // Off the user-interface thread a plain sleep. On it, a local event loop keeps painting,
    // timers and posted work running during the wait: wait_pumping(200) returns after about 200 ms
    // of event handling.
    if (!gui_.on_gui_thread()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    QEventLoop loop;
    // A negative wait is clamped to 0, so the loop quits at its first chance.
    QTimer::singleShot(std::max(milliseconds, 0), &loop, &QEventLoop::quit);
    loop.exec();
}

void QtUiKit::process_events()
{
    if (gui_.on_gui_thread()) {
        // Does nothing when called off the user-interface thread.
        QCoreApplication::processEvents();
    }
}

void QtUiKit::post(std::function<void()> work)
{
    gui_.post(std::move(work));
}

std::shared_ptr<const PreparedPicture> QtUiKit::prepare_picture(const std::string& bytes, int width,
                                                                int height) const
{
    // Calls the free prepare_picture on the caller's thread, not through gui_.
    return ::prepare_picture(bytes, QSize(width, height));
}

// Views of named controls.

QtSimpleControl& QtUiKit::simple(const std::string& name)
{
    // The factory builds a QtSimpleControl for the name when the cache asks for one.
    return simple_views_.get(name,
                             [&] { return std::make_unique<QtSimpleControl>(parts(), name); });
}

QtRowList& QtUiKit::list(const std::string& name)
{
    return list_views_.get(name, [&] { return std::make_unique<QtRowList>(parts(), name); });
}

ControlView& QtUiKit::control(const std::string& name)
{
    // This accessor and the others down to window all resolve through simple(name), casting one
    // QtSimpleControl to different interfaces.
    return simple(name);
}

LabelView& QtUiKit::label(const std::string& name)
{
    return simple(name);
}

EditBoxView& QtUiKit::edit_box(const std::string& name)
{
    return simple(name);
}

ButtonView& QtUiKit::button(const std::string& name)
{
    return simple(name);
}

PictureView& QtUiKit::picture_box(const std::string& name)
{
    return simple(name);
}

GroupBoxView& QtUiKit::group_box(const std::string& name)
{
    return simple(name);
}

ProgressBarView& QtUiKit::progress_bar(const std::string& name)
{
    return simple(name);
}

SliderView& QtUiKit::slider(const std::string& name)
{
    return simple(name);
}

ComboBoxView& QtUiKit::combo_box(const std::string& name)
{
    return simple(name);
}

TabsView& QtUiKit::tabs(const std::string& name)
{
    return simple(name);
}

WindowView& QtUiKit::window(const std::string& name)
{
    return simple(name);
}

ToolbarView& QtUiKit::toolbar(const std::string& name)
{
    return toolbar_views_.get(name, [&] { return std::make_unique<QtToolbarView>(parts(), name); });
}

RowListView& QtUiKit::row_list(const std::string& name)
{
    // Row, column and icon list views likewise resolve through list(name).
    return list(name);
}

ColumnListView& QtUiKit::column_list(const std::string& name)
{
    return list(name);
}

IconListView& QtUiKit::icon_list(const std::string& name)
{
    return list(name);
}

std::string QtUiKit::focused_control() const
{
    return gui_.call([&] {
        // A focused inner part of a control (a combo box's editor) counts as the control.
        for (QWidget* focused = QApplication::focusWidget(); focused;
             focused = focused->parentWidget()) {
            // The walk goes from the focused widget up through its parents.
            const std::string name = utf8(focused->objectName());
            // The name must also resolve back to this very widget. If a combo box's focused editor
            // is not itself a registered control, the loop moves up to the combo box and returns
            // that box's name.
            if (!name.empty() && widget(name) == focused) {
                return name;
            }
        }
        // Empty when nothing has focus or no ancestor is a registered control.
        return std::string();
    });
}

// Menus, transient controls, message boxes.

void QtUiKit::create_menu(int menu, const std::vector<MenuItem>& items, const MenuStyle& style,
                          std::function<void(int menu, int item)> on_click)
{
    // The menu is created against the newest open window.
    gui_.call(
        [&] { menus_.create(menu, items, style, std::move(on_click), windows_->newest_window()); });
}

std::string QtUiKit::menu_item_title(int menu, int item) const
{
    return gui_.call([&] { return menus_.item_title(menu, item); });
}

void QtUiKit::popup_menu(int menu)
{
    gui_.call([&] { menus_.popup(menu); });
}

std::string QtUiKit::clone_control(const std::string& template_control)
{
    return gui_.call([&] {
        // Only a group box can be cloned; any other kind, or no control, gives an empty name.
        auto* original = qobject_cast<QGroupBox*>(widget(template_control));
        if (!original) {
            return std::string();
        }
        // The counter is raised before use; starting from 0, two copies of "tip" are named
        // "tip_copy1" and "tip_copy2".
        const std::string name = template_control + "_copy" + std::to_string(++clones_);
        // Registering the copy under its new name lets widget lookups and views find it.
        windows_->add_control(name, tip_box::clone(original));
        return name;
    });
}

void QtUiKit::destroy_control(const std::string& control)
{
    gui_.call([&] {
        if (QWidget* target = widget(control)) {
            // Taken out of the lookup first, so views of the name find nothing at once. The widget
            // is hidden now, and deleteLater defers its deletion until control returns to the
            // event loop, after any handler of this widget that is still running.
            windows_->remove_control(control);
            target->hide();
            target->deleteLater();
        }
    });
}

namespace {

// Runs a modal box whose buttons carry Chinese texts: Qt's own texts are English when no
// translation is installed. Returns the button pressed.
QMessageBox::StandardButton run_message_box(QWidget* parent, QMessageBox::Icon icon,
                                            const std::string& title, const std::string& text,
                                            QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, qt_text(title), qt_text(text), buttons, parent);
    // Only buttons the box actually shows are renamed; box.button gives null for the others.
    const std::pair<QMessageBox::StandardButton, const char*> names[] = {
        {QMessageBox::Ok, "确定"}, {QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}};
    for (const auto& [button, name] : names) {
        if (QAbstractButton* shown = box.button(button))
            shown->setText(QString::fromUtf8(name));
    }
    // exec returns the standard button that was pressed.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void QtUiKit::error_box(const std::string& title, const std::string& text)
{
    gui_.call([&] {
        run_message_box(windows_->newest_window(), QMessageBox::Critical, title, text,
                        QMessageBox::Ok);
    });
}

void QtUiKit::info_box(const std::string& title, const std::string& text)
{
    gui_.call([&] {
        run_message_box(windows_->newest_window(), QMessageBox::Information, title, text,
                        QMessageBox::Ok);
    });
}

bool QtUiKit::ask_yes_no(const std::string& title, const std::string& text)
{
    return gui_.call([&] {
        // True only for Yes; any other way of closing the box gives false.
        return run_message_box(windows_->newest_window(), QMessageBox::Question, title, text,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    });
}

// Window events.

void QtUiKit::on_window_closing(const std::string& window, std::function<void()> handler)
{
    // The handler is stored by the window set for that window name.
    gui_.call([&] { windows_->on_closing(window, std::move(handler)); });
}

void QtUiKit::on_close_request(const std::string& window, std::function<bool()> allow)
{
    gui_.call([&] { windows_->on_close_request(window, std::move(allow)); });
}
