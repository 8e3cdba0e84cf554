#pragma once

#include "kit/qt/window_forms.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QWidget;

// The open windows, each built from its form, and their controls by object name (the window
// itself included). A control name is looked up in the most recently loaded window first.
class WindowSet : public QObject
{
public:
    explicit WindowSet(WindowForms forms);
    ~WindowSet() override;

    const WindowForms& forms() const { return forms_; }

    // Loads and shows a window; a window of that name that is already open stays as it is.
    QWidget* load(const std::string& name);
    // Closes a window: its closing handler runs, its timers stop, it is deleted.
    void destroy(const std::string& name);
    QWidget* window(const std::string& name) const;
    QWidget* newest_window() const;
    void on_closing(const std::string& name, std::function<void()> handler);
    // Asked before a close that destroy() did not start; false keeps the window open.
    void on_close_request(const std::string& name, std::function<bool()> allow);

    QWidget* control(const std::string& name) const;
    // Makes a control created at run time (a cloned tip box) known by `name`.
    void add_control(const std::string& name, QWidget* control);
    void remove_control(const std::string& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry
    {
        std::string name;
        QPointer<QWidget> window;
        QHash<QString, QPointer<QWidget>> controls;
        std::function<void()> closing;
        std::function<bool()> close_request;
    };

    const Entry* find(const std::string& name) const;
    Entry* find(const std::string& name);
    Entry* entry_of(const QObject* window);
    bool may_close(QObject* window);
    void closed(QObject* window);

    WindowForms forms_;
    std::vector<Entry> windows_;
    // The window destroy() is closing, which is closed without asking.
    QObject* destroying_ = nullptr;
};
