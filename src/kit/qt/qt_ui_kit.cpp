#include "kit/qt/qt_ui_kit.h"

#include "kit/qt/column_list.h"
#include "kit/qt/control_events.h"
#include "kit/qt/control_style.h"
#include "kit/qt/control_values.h"
#include "kit/qt/icon_list.h"
#include "kit/qt/motion_task.h"
#include "kit/qt/picture_view.h"
#include "kit/qt/tip_box.h"
#include "kit/qt/toolbar.h"
#include "kit/qt/window_animation.h"
#include "kit/qt/window_set.h"
#include "kit/qt/window_timers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QListWidget>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <chrono>
#include <thread>

namespace {

const char* const tag_property = "kit_tag";

KitRect to_kit_rect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

QRect to_qrect(const KitRect& rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString qt_text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

QtUiKit::QtUiKit(const std::string& definitions)
    : windows_(std::make_unique<WindowSet>(qt_text(definitions))),
      events_(std::make_unique<ControlEvents>()), motions_(std::make_unique<QObject>())
{
#if __has_include("app/windows/windows.qrc")
    // The window definitions are compiled into this static library; their registration has to
    // be called explicitly, or the linker leaves it out.
    Q_INIT_RESOURCE(windows);
#endif
}

QtUiKit::~QtUiKit()
{
    shut_down();
}

QWidget* QtUiKit::widget(const std::string& control) const
{
    return windows_->control(control);
}

QWidget* QtUiKit::window_widget(const std::string& window) const
{
    return windows_->window(window);
}

template <typename Widget, typename Work>
void QtUiKit::with_control(const std::string& control, Work&& work) const
{
    gui_.call([&] {
        if (auto* target = qobject_cast<Widget*>(widget(control))) {
            work(target);
        }
    });
}

template <typename Widget, typename Result, typename Work>
Result QtUiKit::read_control(const std::string& control, Result fallback, Work&& work) const
{
    return gui_.call([&]() -> Result {
        auto* target = qobject_cast<Widget*>(widget(control));
        return target ? work(target) : fallback;
    });
}

// Windows and timers.

bool QtUiKit::load_window(const std::string& window)
{
    return gui_.call([&] {
        if (windows_->window(window)) {
            return true;
        }
        QWidget* loaded = windows_->load(window);
        if (loaded) {
            picture_view::load_designed_movies(loaded, windows_->definitions());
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
    gui_.call([&] { start_motion_task(motions_.get(), std::move(task)); });
}

void QtUiKit::wait_pumping(int milliseconds)
{
    if (!gui_.on_gui_thread()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(std::max(milliseconds, 0), &loop, &QEventLoop::quit);
    loop.exec();
}

void QtUiKit::process_events()
{
    if (gui_.on_gui_thread()) {
        QCoreApplication::processEvents();
    }
}

void QtUiKit::post(std::function<void()> work)
{
    gui_.post(std::move(work));
}

// State common to every control.

bool QtUiKit::control_exists(const std::string& control) const
{
    return read_control(control, false, [](QWidget*) { return true; });
}

KitRect QtUiKit::rect(const std::string& control) const
{
    return read_control(control, KitRect{},
                        [](QWidget* target) { return to_kit_rect(target->geometry()); });
}

void QtUiKit::set_rect(const std::string& control, const KitRect& rect)
{
    with_control(control, [&](QWidget* target) { target->setGeometry(to_qrect(rect)); });
}

void QtUiKit::set_top(const std::string& control, int top)
{
    with_control(control, [&](QWidget* target) { target->move(target->x(), top); });
}

bool QtUiKit::visible(const std::string& control) const
{
    return read_control(control, false, [](QWidget* target) { return !target->isHidden(); });
}

void QtUiKit::set_visible(const std::string& control, bool visible)
{
    with_control(control, [&](QWidget* target) {
        target->setVisible(visible);
        // A control shown by program goes over its siblings (tips, hints over pictures).
        if (visible) {
            target->raise();
        }
    });
}

bool QtUiKit::enabled(const std::string& control) const
{
    return read_control(control, false, [](QWidget* target) { return target->isEnabled(); });
}

void QtUiKit::set_enabled(const std::string& control, bool enabled)
{
    with_control(control, [&](QWidget* target) { target->setEnabled(enabled); });
}

void QtUiKit::set_focus(const std::string& control)
{
    with_control(control, [](QWidget* target) { target->setFocus(Qt::OtherFocusReason); });
}

std::string QtUiKit::focused_control() const
{
    return gui_.call([&] {
        // A focused inner part of a control (a combo box's editor) counts as the control.
        for (QWidget* focused = QApplication::focusWidget(); focused;
             focused = focused->parentWidget()) {
            const std::string name = utf8(focused->objectName());
            if (!name.empty() && widget(name) == focused) {
                return name;
            }
        }
        return std::string();
    });
}

std::string QtUiKit::tag(const std::string& control) const
{
    return read_control(control, std::string(), [](QWidget* target) {
        return utf8(target->property(tag_property).toString());
    });
}

void QtUiKit::set_tag(const std::string& control, const std::string& tag)
{
    with_control(control,
                 [&](QWidget* target) { target->setProperty(tag_property, qt_text(tag)); });
}

void QtUiKit::set_skin(const std::string& control, const std::string& skin)
{
    with_control(control, [&](QWidget* target) { control_style::set_skin(target, skin); });
}

void QtUiKit::lock_update(const std::string& control)
{
    with_control(control, [](QWidget* target) { target->setUpdatesEnabled(false); });
}

void QtUiKit::unlock_update(const std::string& control)
{
    with_control(control, [](QWidget* target) { target->setUpdatesEnabled(true); });
}

void QtUiKit::redraw(const std::string& control)
{
    with_control(control, [](QWidget* target) { target->update(); });
}

// Texts, colours, pressed state.

std::string QtUiKit::text(const std::string& control) const
{
    return read_control(control, std::string(),
                        [](QWidget* target) { return control_values::text(target); });
}

void QtUiKit::set_text(const std::string& control, const std::string& text)
{
    with_control(control, [&](QWidget* target) { control_values::set_text(target, text); });
}

void QtUiKit::set_text_color(const std::string& control, Argb color)
{
    with_control(control, [&](QWidget* target) { control_style::set_text_color(target, color); });
}

void QtUiKit::set_background_color(const std::string& control, Argb color)
{
    with_control(control,
                 [&](QWidget* target) { control_style::set_background_color(target, color); });
}

void QtUiKit::set_password_mode(const std::string& control, bool masked)
{
    with_control(control,
                 [&](QWidget* target) { control_values::set_password_mode(target, masked); });
}

bool QtUiKit::checked(const std::string& control) const
{
    return read_control(control, false,
                        [](QWidget* target) { return control_values::checked(target); });
}

void QtUiKit::set_checked(const std::string& control, bool checked)
{
    with_control(control, [&](QWidget* target) { control_values::set_checked(target, checked); });
}

// Pictures.

std::string QtUiKit::picture(const std::string& control) const
{
    return read_control(control, std::string(),
                        [](QWidget* target) { return picture_view::get(target); });
}

void QtUiKit::set_picture(const std::string& control, const std::string& bytes)
{
    with_control(control, [&](QWidget* target) { picture_view::set(target, bytes); });
}

void QtUiKit::set_animation_running(const std::string& control, bool running)
{
    with_control(control,
                 [&](QWidget* target) { picture_view::set_animation_running(target, running); });
}

// Progress bars and sliders.

int QtUiKit::position(const std::string& control) const
{
    return read_control(control, 0,
                        [](QWidget* target) { return control_values::position(target); });
}

void QtUiKit::set_position(const std::string& control, int position)
{
    with_control(control, [&](QWidget* target) {
        const ControlEvents::ProgramChange change(*events_);
        control_values::set_position(target, position);
    });
}

void QtUiKit::set_maximum(const std::string& control, int maximum)
{
    with_control(control, [&](QWidget* target) { control_values::set_maximum(target, maximum); });
}

// Combo boxes.

int QtUiKit::current_index(const std::string& control) const
{
    return read_control<QComboBox>(control, -1,
                                   [](QComboBox* combo) { return combo->currentIndex(); });
}

void QtUiKit::set_current_index(const std::string& control, int index)
{
    with_control<QComboBox>(control, [&](QComboBox* combo) {
        const ControlEvents::ProgramChange change(*events_);
        combo->setCurrentIndex(index);
    });
}

void QtUiKit::insert_item(const std::string& control, const std::string& text,
                          const std::string& data, int item_height)
{
    with_control<QComboBox>(control, [&](QComboBox* combo) {
        // The first item becomes current, which is the program's doing, not the user's.
        const ControlEvents::ProgramChange change(*events_);
        combo->addItem(qt_text(text), qt_text(data));
        if (item_height > 0) {
            combo->setItemData(combo->count() - 1, QSize(0, item_height), Qt::SizeHintRole);
        }
    });
}

int QtUiKit::item_count(const std::string& control) const
{
    return read_control<QComboBox>(control, 0, [](QComboBox* combo) { return combo->count(); });
}

std::string QtUiKit::item_data(const std::string& control, int index) const
{
    return read_control<QComboBox>(control, std::string(), [&](QComboBox* combo) {
        return utf8(combo->itemData(index).toString());
    });
}

void QtUiKit::show_popup(const std::string& control)
{
    with_control<QComboBox>(control, [](QComboBox* combo) { combo->showPopup(); });
}

// Tabs.

int QtUiKit::current_page(const std::string& control) const
{
    return read_control<QTabWidget>(control, -1,
                                    [](QTabWidget* tabs) { return tabs->currentIndex(); });
}

void QtUiKit::set_current_page(const std::string& control, int page)
{
    with_control<QTabWidget>(control, [&](QTabWidget* tabs) {
        const ControlEvents::ProgramChange change(*events_);
        tabs->setCurrentIndex(page);
    });
}

void QtUiKit::set_page_text_color(const std::string& control, int page, Argb color)
{
    with_control<QTabWidget>(control, [&](QTabWidget* tabs) {
        tabs->tabBar()->setTabTextColor(page, to_qcolor(color));
    });
}

// Column lists and icon lists.

void QtUiKit::insert_column(const std::string& control, const std::string& title, int width,
                            int icon_size)
{
    with_control<ColumnList>(
        control, [&](ColumnList* tree) { tree->insert_column(title, width, icon_size); });
}

void QtUiKit::set_column(const std::string& control, int column, const std::string& title,
                         int width)
{
    with_control<ColumnList>(control,
                             [&](ColumnList* tree) { tree->set_column(column, title, width); });
}

void QtUiKit::enable_row_checks(const std::string& control, const KitRect& box,
                                const std::string& skin)
{
    with_control<ColumnList>(control,
                             [&](ColumnList* tree) { tree->enable_checks(to_qrect(box), skin); });
}

void QtUiKit::set_cell_layout(const std::string& control, const std::vector<CellLayout>& cells,
                              int row_width, int row_height)
{
    with_control<QListWidget>(control, [&](QListWidget* list) {
        IconList::of(list)->set_layout(cells, QSize(row_width, row_height));
    });
}

int QtUiKit::insert_row(const std::string& control, const std::vector<std::string>& cells,
                        int height)
{
    return read_control(control, -1, [&](QWidget* target) {
        const ControlEvents::ProgramChange change(*events_);
        if (auto* tree = qobject_cast<ColumnList*>(target)) {
            return tree->add_rows({ListRow{cells, height, {}, {}}});
        }
        if (auto* list = qobject_cast<QListWidget*>(target)) {
            return IconList::of(list)->insert_row(cells);
        }
        return -1;
    });
}

int QtUiKit::add_rows(const std::string& control, std::vector<ListRow> rows)
{
    return read_control(control, -1, [&](QWidget* target) {
        const ControlEvents::ProgramChange change(*events_);
        if (auto* tree = qobject_cast<ColumnList*>(target)) {
            return tree->add_rows(std::move(rows));
        }
        if (auto* list = qobject_cast<QListWidget*>(target)) {
            return IconList::of(list)->add_rows(rows);
        }
        return -1;
    });
}

void QtUiKit::delete_row(const std::string& control, int row)
{
    with_control(control, [&](QWidget* target) {
        const ControlEvents::ProgramChange change(*events_);
        if (auto* tree = qobject_cast<ColumnList*>(target)) {
            tree->delete_row(row);
        } else if (auto* list = qobject_cast<QListWidget*>(target)) {
            delete list->takeItem(row);
        }
    });
}

void QtUiKit::clear_rows(const std::string& control)
{
    with_control(control, [&](QWidget* target) {
        const ControlEvents::ProgramChange change(*events_);
        if (auto* tree = qobject_cast<ColumnList*>(target)) {
            tree->clear_rows();
        } else if (auto* list = qobject_cast<QListWidget*>(target)) {
            list->clear();
        }
    });
}

int QtUiKit::row_count(const std::string& control) const
{
    return read_control(control, 0, [](QWidget* target) {
        if (auto* tree = qobject_cast<ColumnList*>(target)) {
            return tree->model()->rowCount();
        }
        auto* list = qobject_cast<QListWidget*>(target);
        return list ? list->count() : 0;
    });
}

int QtUiKit::current_row(const std::string& control) const
{
    return read_control(control, -1, [](QWidget* target) {
        if (auto* tree = qobject_cast<ColumnList*>(target)) {
            return tree->current_row();
        }
        auto* list = qobject_cast<QListWidget*>(target);
        return list ? list->currentRow() : -1;
    });
}

void QtUiKit::set_current_row(const std::string& control, int row)
{
    with_control(control, [&](QWidget* target) {
        const ControlEvents::ProgramChange change(*events_);
        if (auto* tree = qobject_cast<ColumnList*>(target)) {
            tree->set_current_row(row);
        } else if (auto* list = qobject_cast<QListWidget*>(target)) {
            list->setCurrentRow(row);
        }
    });
}

void QtUiKit::scroll_to_row(const std::string& control, int row)
{
    with_control(control, [&](QWidget* target) {
        if (auto* tree = qobject_cast<ColumnList*>(target)) {
            tree->scroll_to_row(row);
        } else if (auto* list = qobject_cast<QListWidget*>(target)) {
            if (QListWidgetItem* item = list->item(row)) {
                list->scrollToItem(item);
            }
        }
    });
}

bool QtUiKit::row_checked(const std::string& control, int row) const
{
    return read_control<ColumnList>(control, false,
                                    [&](ColumnList* tree) { return tree->checked(row); });
}

void QtUiKit::set_row_checked(const std::string& control, int row, bool checked)
{
    with_control<ColumnList>(control, [&](ColumnList* tree) { tree->set_checked(row, checked); });
}

// Cells of both list kinds.

std::string QtUiKit::cell_text(const std::string& control, int row, int cell) const
{
    return read_control(control, std::string(), [&](QWidget* target) {
        if (auto* tree = qobject_cast<ColumnList*>(target)) {
            return tree->text(row, cell);
        }
        auto* list = qobject_cast<QListWidget*>(target);
        return list ? IconList::of(list)->text(row, cell) : std::string();
    });
}

void QtUiKit::set_cell_text(const std::string& control, int row, int cell, const std::string& text)
{
    with_control(control, [&](QWidget* target) {
        if (auto* tree = qobject_cast<ColumnList*>(target)) {
            tree->set_text(row, cell, text);
        } else if (auto* list = qobject_cast<QListWidget*>(target)) {
            IconList::of(list)->set_text(row, cell, text);
        }
    });
}

std::string QtUiKit::cell_picture(const std::string& control, int row, int cell) const
{
    return read_control(control, std::string(), [&](QWidget* target) {
        if (auto* tree = qobject_cast<ColumnList*>(target)) {
            return tree->picture(row, cell);
        }
        auto* list = qobject_cast<QListWidget*>(target);
        return list ? IconList::of(list)->picture(row, cell) : std::string();
    });
}

void QtUiKit::set_cell_picture(const std::string& control, int row, int cell,
                               const std::string& bytes)
{
    with_control(control, [&](QWidget* target) {
        if (auto* tree = qobject_cast<ColumnList*>(target)) {
            tree->set_picture(row, cell, bytes);
        } else if (auto* list = qobject_cast<QListWidget*>(target)) {
            IconList::of(list)->set_picture(row, cell, bytes);
        }
    });
}

void QtUiKit::set_cell_color(const std::string& control, int row, int cell, Argb color)
{
    with_control(control, [&](QWidget* target) {
        if (auto* tree = qobject_cast<ColumnList*>(target)) {
            tree->set_color(row, cell, color);
        } else if (auto* list = qobject_cast<QListWidget*>(target)) {
            IconList::of(list)->set_color(row, cell, color);
        }
    });
}

void QtUiKit::set_cell_value(const std::string& control, int row, int cell, int value)
{
    with_control<QListWidget>(
        control, [&](QListWidget* list) { IconList::of(list)->set_value(row, cell, value); });
}

void QtUiKit::set_cell_checked(const std::string& control, int row, int cell, bool checked)
{
    with_control<QListWidget>(
        control, [&](QListWidget* list) { IconList::of(list)->set_checked(row, cell, checked); });
}

// Toolbars.

int QtUiKit::insert_button(const std::string& control, const std::string& title, int width,
                           const std::string& data)
{
    return read_control(control, -1, [&](QWidget* toolbar) {
        return Toolbar::of(toolbar)->insert(title, width, data);
    });
}

void QtUiKit::delete_buttons(const std::string& control)
{
    with_control(control, [](QWidget* toolbar) { Toolbar::of(toolbar)->clear(); });
}

int QtUiKit::button_count(const std::string& control) const
{
    return read_control(control, 0, [](QWidget* toolbar) { return Toolbar::of(toolbar)->count(); });
}

std::string QtUiKit::button_title(const std::string& control, int button) const
{
    return read_control(control, std::string(), [&](QWidget* toolbar) {
        QAbstractButton* target = Toolbar::of(toolbar)->button(button);
        return target ? utf8(target->text()) : std::string();
    });
}

void QtUiKit::set_button_title(const std::string& control, int button, const std::string& title)
{
    with_control(control, [&](QWidget* toolbar) {
        if (QAbstractButton* target = Toolbar::of(toolbar)->button(button)) {
            target->setText(qt_text(title));
        }
    });
}

void QtUiKit::set_button_width(const std::string& control, int button, int width)
{
    with_control(control,
                 [&](QWidget* toolbar) { Toolbar::of(toolbar)->set_width(button, width); });
}

void QtUiKit::set_button_text_color(const std::string& control, int button, Argb color)
{
    with_control(control, [&](QWidget* toolbar) {
        if (QAbstractButton* target = Toolbar::of(toolbar)->button(button)) {
            control_style::set_text_color(target, color);
        }
    });
}

bool QtUiKit::button_enabled(const std::string& control, int button) const
{
    return read_control(control, false, [&](QWidget* toolbar) {
        QAbstractButton* target = Toolbar::of(toolbar)->button(button);
        return target && target->isEnabled();
    });
}

void QtUiKit::set_button_enabled(const std::string& control, int button, bool enabled)
{
    with_control(control, [&](QWidget* toolbar) {
        if (QAbstractButton* target = Toolbar::of(toolbar)->button(button)) {
            target->setEnabled(enabled);
        }
    });
}

std::string QtUiKit::button_data(const std::string& control, int button) const
{
    return read_control(control, std::string(),
                        [&](QWidget* toolbar) { return Toolbar::of(toolbar)->data(button); });
}

void QtUiKit::set_button_selected(const std::string& control, int button, bool selected)
{
    with_control(control,
                 [&](QWidget* toolbar) { Toolbar::of(toolbar)->set_selected(button, selected); });
}

int QtUiKit::selected_button(const std::string& control) const
{
    return read_control(control, -1,
                        [](QWidget* toolbar) { return Toolbar::of(toolbar)->selected(); });
}

// Menus, transient controls, message boxes.

void QtUiKit::create_menu(int menu, const std::vector<MenuItem>& items, const MenuStyle& style,
                          std::function<void(int menu, int item)> on_click)
{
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
    return read_control<QGroupBox>(template_control, std::string(), [&](QGroupBox* original) {
        const std::string name = template_control + "_copy" + std::to_string(++clones_);
        windows_->add_control(name, tip_box::clone(original));
        return name;
    });
}

void QtUiKit::destroy_control(const std::string& control)
{
    with_control(control, [&](QWidget* target) {
        windows_->remove_control(control);
        target->hide();
        target->deleteLater();
    });
}

void QtUiKit::show_tip_box(const std::string& control, const TipBox& tip)
{
    with_control(control, [&](QWidget* anchor) { tip_box::show(anchor, tip); });
}

namespace {

// Runs a modal box whose buttons carry Chinese texts: Qt's own texts are English when no
// translation is installed. Returns the button pressed.
QMessageBox::StandardButton run_message_box(QWidget* parent, QMessageBox::Icon icon,
                                            const std::string& title, const std::string& text,
                                            QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, qt_text(title), qt_text(text), buttons, parent);
    const std::pair<QMessageBox::StandardButton, const char*> names[] = {
        {QMessageBox::Ok, "确定"}, {QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}};
    for (const auto& [button, name] : names) {
        if (QAbstractButton* shown = box.button(button))
            shown->setText(QString::fromUtf8(name));
    }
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
        return run_message_box(windows_->newest_window(), QMessageBox::Question, title, text,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    });
}

// Events.

void QtUiKit::on_click(const std::string& control, std::function<void()> handler)
{
    with_control(control, [&](QWidget* target) { events_->on_click(target, std::move(handler)); });
}

void QtUiKit::on_key_up(const std::string& control, std::function<void(int key)> handler)
{
    with_control(control, [&](QWidget* target) { events_->on_key_up(target, std::move(handler)); });
}

void QtUiKit::on_focus(const std::string& control, std::function<void(bool gained)> handler)
{
    with_control(control, [&](QWidget* target) { events_->on_focus(target, std::move(handler)); });
}

void QtUiKit::on_hover(const std::string& control, std::function<void(int state)> handler)
{
    with_control(control, [&](QWidget* target) { events_->on_hover(target, std::move(handler)); });
}

void QtUiKit::on_selection_changed(const std::string& control,
                                   std::function<void(int index)> handler)
{
    with_control(control, [&](QWidget* target) {
        events_->on_selection_changed(target, std::move(handler));
    });
}

void QtUiKit::on_value_changed(const std::string& control, std::function<void(int value)> handler)
{
    with_control(control,
                 [&](QWidget* target) { events_->on_value_changed(target, std::move(handler)); });
}

void QtUiKit::on_right_click(const std::string& control, std::function<void(int row)> handler)
{
    with_control(control,
                 [&](QWidget* target) { events_->on_right_click(target, std::move(handler)); });
}

void QtUiKit::on_row_click(const std::string& control, std::function<void(int row)> handler)
{
    with_control(control,
                 [&](QWidget* target) { events_->on_row_click(target, std::move(handler)); });
}

void QtUiKit::on_row_double_click(const std::string& control, std::function<void(int row)> handler)
{
    with_control(control, [&](QWidget* target) {
        events_->on_row_double_click(target, std::move(handler));
    });
}

void QtUiKit::on_cell_click(const std::string& control,
                            std::function<void(int row, int cell)> handler)
{
    with_control(control,
                 [&](QWidget* target) { events_->on_cell_click(target, std::move(handler)); });
}

void QtUiKit::on_button_click(const std::string& control, std::function<void(int button)> handler)
{
    with_control(control,
                 [&](QWidget* target) { events_->on_button_click(target, std::move(handler)); });
}

void QtUiKit::on_window_closing(const std::string& window, std::function<void()> handler)
{
    gui_.call([&] { windows_->on_closing(window, std::move(handler)); });
}

void QtUiKit::on_close_request(const std::string& window, std::function<bool()> allow)
{
    gui_.call([&] { windows_->on_close_request(window, std::move(allow)); });
}
