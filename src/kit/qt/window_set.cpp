/*
 * Keeps one Entry per open window, in load order, holding a QPointer to the window, a table of its
 * controls by object name filled at load, and its closing and close-request handlers. The set
 * filters each window's events, so every Close event, whether started by destroy() or by the user,
 * passes may_close and then closed, which runs the closing handler, stops the window's
 * direct-child timers and drops the entry. Name lookups scan from the newest entry and skip
 * entries whose window is already deleted.
 */
#include "kit/qt/window_set.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

WindowSet::WindowSet(WindowForms forms) : forms_(std::move(forms)) {}

WindowSet::~WindowSet()
{
    for (Entry& entry : windows_) {
        // A window Qt has already deleted reads null through its QPointer, and deleting null does
        // nothing.
        delete entry.window.data();
    }
}

QWidget* WindowSet::load(const std::string& name)
{
    // Loading a name that is open returns that window without building, centring or showing it
    // again.
    if (QWidget* open = window(name)) {
        return open;
    }
    QWidget* window = forms_.build(name);
    if (!window) {
        return nullptr;
    }
    // Windows are laid out with absolute positions, so their size is fixed.
    window->setFixedSize(window->size());
    if (window->windowTitle().isEmpty()) {
        window->setWindowTitle(QString::fromStdString(name));
    }
    // Closing deletes the widget, after which the entry's QPointer reads null.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The inside of the window is centred (move() would place its frame there instead).
        QRect place = window->geometry();
        place.moveCenter(screen->availableGeometry().center());
        window->setGeometry(place);
    }
    Entry entry{name, window, {}, {}, {}};
    // The window's own object name goes in first; when several children share a name, the first
    // one findChildren returns keeps it.
    entry.controls.insert(window->objectName(), window);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (!child->objectName().isEmpty() && !entry.controls.contains(child->objectName())) {
            entry.controls.insert(child->objectName(), child);
        }
    }
    window->installEventFilter(this);
    windows_.push_back(std::move(entry));
    window->show();
    return window;
}

void WindowSet::destroy(const std::string& name)
{
    if (Entry* entry = find(name)) {
        // Closing handlers may destroy further windows.
        QObject* const outer = std::exchange(destroying_, entry->window.data());
        entry->window->close();
        destroying_ = outer;
    }
}

QWidget* WindowSet::window(const std::string& name) const
{
    const Entry* entry = find(name);
    return entry ? entry->window.data() : nullptr;
}

QWidget* WindowSet::newest_window() const
{
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if (it->window) {
            return it->window;
        }
    }
    return nullptr;
}

void WindowSet::on_closing(const std::string& name, std::function<void()> handler)
{
    if (Entry* entry = find(name)) {
        entry->closing = std::move(handler);
    }
}

void WindowSet::on_close_request(const std::string& name, std::function<bool()> allow)
{
    if (Entry* entry = find(name)) {
        entry->close_request = std::move(allow);
    }
}

QWidget* WindowSet::control(const std::string& name) const
{
    const QString key = QString::fromStdString(name);
    // Newest window first, so when two open windows both have a control of that name, the one
    // loaded later wins.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if (!it->window) {
            continue;
        }
        // A name that is absent, or a control already deleted, gives null and the search moves on
        // to the next older window.
        if (QWidget* control = it->controls.value(key)) {
            return control;
        }
    }
    return nullptr;
}

void WindowSet::add_control(const std::string& name, QWidget* control)
{
    // The control is registered in the entry of its top-level window; a control whose window is
    // not in the set is not registered at all.
    if (Entry* entry = entry_of(control->window())) {
        entry->controls.insert(QString::fromStdString(name), control);
    }
}

void WindowSet::remove_control(const std::string& name)
{
    const QString key = QString::fromStdString(name);
    // Removed from every window's table, a designed control of the same name included.
    for (Entry& entry : windows_) {
        entry.controls.remove(key);
    }
}

bool WindowSet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close) {
        if (!may_close(watched)) {
            // Ignoring the event and consuming it keeps the window open.
            event->ignore();
            return true;
        }
        closed(watched);
    }
    return false;
}

bool WindowSet::may_close(QObject* window)
{
    if (window == destroying_) {
        return true;
    }
    const Entry* entry = entry_of(window);
    // A copy: the question may run events that replace the handler.
    const auto allow = entry ? entry->close_request : nullptr;
    // With no handler, or for a window not in the set, the close is allowed.
    return !allow || allow();
}

// The window is gone for the program from here on, although Qt deletes it a little later.
void WindowSet::closed(QObject* window)
{
    Entry* entry = entry_of(window);
    if (!entry) {
        return;
    }
    // The handler may load other windows, so the entry is looked up again afterwards.
    if (const auto closing = std::move(entry->closing)) {
        closing();
    }
    // These are the window's named timers from window_timers; stopping them keeps them from
    // ticking before the delayed deletion.
    for (auto* timer : window->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
        timer->stop();
    }
    // Matched by window pointer rather than through the earlier entry pointer, since closing() may
    // have grown windows_ and moved its entries.
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [&](const Entry& open) { return open.window == window; }),
                   windows_.end());
}

const WindowSet::Entry* WindowSet::find(const std::string& name) const
{
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if (it->window && it->name == name) {
            return &*it;
        }
    }
    return nullptr;
}

WindowSet::Entry* WindowSet::find(const std::string& name)
{
    // The non-const overload reuses the const search.
    return const_cast<Entry*>(std::as_const(*this).find(name));
}

WindowSet::Entry* WindowSet::entry_of(const QObject* window)
{
    for (Entry& entry : windows_) {
        if (entry.window == window) {
            return &entry;
        }
    }
    return nullptr;
}
