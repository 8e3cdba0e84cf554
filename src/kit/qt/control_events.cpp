/*
 * A control's handlers live in one table entry keyed by the widget, made at the first registration
 * for that control; making it also wires the control's signals by its widget kind, installs this
 * object as event filter on it (and on a list's viewport) and erases the entry when the widget is
 * destroyed. Signals and filtered events then call fire with the member of Handlers to run, so a
 * later registration only replaces the handler. Selection and value changes go through
 * fire_user_change, which stays silent while program_changes_ is nonzero.
 */
#include "kit/qt/control_events.h"

#include "kit/qt/icon_list.h"
#include "kit/qt/toolbar.h"
#include "kit/window_kit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabWidget>

namespace {

// The key codes the program knows, which are those of the Windows virtual keys.
int kit_key_code(int qt_key)
{
    switch (qt_key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kit_key_enter;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Space:
        return 32;
    default:
        break;
    }
    // Qt's codes for A to Z and 0 to 9 equal their ASCII codes, so they pass through unchanged:
    // Key_A gives 65, Key_5 gives 53; every other key gives 0.
    const bool letter = qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z;
    const bool digit = qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9;
    return letter || digit ? qt_key : 0;
}

} // namespace

void ControlEvents::on_click(QWidget* control, Action handler)
{
    // Registering replaces any earlier handler of the same kind for the control; only the first
    // registration of any kind wires it.
    handlers_of(control).click = std::move(handler);
}

void ControlEvents::on_key_up(QWidget* control, IndexHandler handler)
{
    handlers_of(control).key_up = std::move(handler);
}

void ControlEvents::on_focus(QWidget* control, std::function<void(bool gained)> handler)
{
    handlers_of(control).focus = std::move(handler);
}

void ControlEvents::on_selection_changed(QWidget* control, IndexHandler handler)
{
    handlers_of(control).selection = std::move(handler);
}

void ControlEvents::on_value_changed(QWidget* control, IndexHandler handler)
{
    handlers_of(control).value = std::move(handler);
}

void ControlEvents::on_right_click(QWidget* list, IndexHandler handler)
{
    handlers_of(list).right_click = std::move(handler);
}

void ControlEvents::on_row_click(QWidget* list, IndexHandler handler)
{
    handlers_of(list).row_click = std::move(handler);
}

void ControlEvents::on_row_double_click(QWidget* list, IndexHandler handler)
{
    handlers_of(list).row_double_click = std::move(handler);
}

void ControlEvents::on_cell_click(QWidget* list, std::function<void(int row, int cell)> handler)
{
    handlers_of(list).cell_click = std::move(handler);
}

void ControlEvents::on_button_click(QWidget* toolbar, IndexHandler handler)
{
    Handlers& handlers = handlers_of(toolbar);
    handlers.button_click = std::move(handler);
    // The toolbar's signal is connected once per toolbar; the lambda looks the handler up on each
    // click, so replacing it needs no new connection.
    if (!handlers.toolbar_wired) {
        handlers.toolbar_wired = true;
        connect(Toolbar::of(toolbar), &Toolbar::button_clicked, this,
                [this, toolbar](int button) { fire(toolbar, &Handlers::button_click, button); });
    }
}

ControlEvents::Handlers& ControlEvents::handlers_of(QWidget* control)
{
    // try_emplace adds an empty entry only when the control has none, so the wiring below runs
    // once per control.
    auto [found, added] = handlers_.try_emplace(control);
    if (added) {
        // Without this erase, a widget later made at the same address would inherit the dead one's
        // handlers.
        connect(control, &QObject::destroyed, this,
                [this](QObject* gone) { handlers_.erase(gone); });
        wire_signals(control);
        watch(control);
    }
    return found->second;
}

void ControlEvents::fire_user_change(const QObject* control, IndexHandler Handlers::*member,
                                     int index)
{
    if (program_changes_ == 0) {
        fire(control, member, index);
    }
}

void ControlEvents::wire_signals(QWidget* control)
{
    // Only the first matching kind is wired; widgets of other kinds get no signals, only the
    // focus, key and mouse events of the filter.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { fire(button, &Handlers::click); });
    } else if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        connect(tabs, &QTabWidget::currentChanged, this,
                [this, tabs](int page) { fire_user_change(tabs, &Handlers::selection, page); });
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, combo](int index) { fire_user_change(combo, &Handlers::selection, index); });
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
        connect(slider, &QAbstractSlider::valueChanged, this,
                [this, slider](int value) { fire_user_change(slider, &Handlers::value, value); });
    } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        wire_list(view);
    }
}

// Both list kinds report the current row as it moves, and their row clicks. A column list's
// click is also a click on the cell under the mouse; an icon list reports clicks on its button
// cells itself.
void ControlEvents::wire_list(QAbstractItemView* list)
{
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, list](const QModelIndex& current) {
                // A cleared current index reports row -1.
                fire_user_change(list, &Handlers::selection,
                                 current.isValid() ? current.row() : -1);
            });
    auto* icons = qobject_cast<IconList*>(list);
    connect(list, &QAbstractItemView::clicked, this, [this, list, icons](const QModelIndex& index) {
        // The row click's handler may move the row.
        const QPersistentModelIndex clicked(index);
        // If the handler removed the row, the persistent index is invalid and the cell click gets
        // row -1.
        fire(list, &Handlers::row_click, clicked.row());
        if (!icons) {
            fire(list, &Handlers::cell_click, clicked.row(), clicked.column());
        }
    });
    connect(list, &QAbstractItemView::doubleClicked, this, [this, list](const QModelIndex& index) {
        fire(list, &Handlers::row_double_click, index.row());
    });
    if (icons) {
        connect(icons, &IconList::cell_clicked, this,
                [this, list](int row, int cell) { fire(list, &Handlers::cell_click, row, cell); });
    }
}

void ControlEvents::watch(QWidget* control)
{
    control->installEventFilter(this);
    // An item view's mouse events reach its viewport, not the view itself, so the viewport is
    // filtered too.
    if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        view->viewport()->installEventFilter(this);
    }
}

bool ControlEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (handlers_.count(watched) != 0) {
        return filter_control(static_cast<QWidget*>(watched), event);
    }
    // A viewport's parent is its view, which is how a filtered viewport finds the list it belongs
    // to.
    auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
    if (view && watched == view->viewport() && handlers_.count(view) != 0) {
        return filter_list_viewport(view, event);
    }
    return false;
}

bool ControlEvents::filter_control(QWidget* control, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        fire(control, &Handlers::focus, true);
        break;
    case QEvent::FocusOut:
        fire(control, &Handlers::focus, false);
        break;
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat releases are skipped, so a held key reports once, when it is let go.
        if (!key->isAutoRepeat()) {
            fire(control, &Handlers::key_up, kit_key_code(key->key()));
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        // Buttons report their clicks through their own signal.
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A release outside the control cancels the click, as it does for a button.
        if (!qobject_cast<QAbstractButton*>(control) && mouse->button() == Qt::LeftButton &&
            control->rect().contains(mouse->position().toPoint())) {
            fire(control, &Handlers::click);
        }
        break;
    }
    default:
        break;
    }
    // The control still gets every event it is sent.
    return false;
}

// A right press makes the row under the mouse current before its handler runs, and goes no
// further, so the view does not select anything on its own.
bool ControlEvents::filter_list_viewport(QWidget* list, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton) {
        return false;
    }
    auto* view = static_cast<QAbstractItemView*>(list);
    const QModelIndex index = view->indexAt(mouse->position().toPoint());
    // A press on empty space leaves the current row as it is and reports -1.
    if (index.isValid()) {
        const ProgramChange change(*this);
        view->setCurrentIndex(index);
    }
    fire(list, &Handlers::right_click, index.isValid() ? index.row() : -1);
    return true;
}
