#pragma once

#include "kit/control_view.h"
#include "kit/qt/gui_thread.h"

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <string>

class ControlEvents;
class WindowSet;

inline KitRect to_kit_rect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

inline QRect to_qrect(const KitRect& rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
}

// What the views of the Qt kit share with it: the user-interface thread, the open windows (where
// controls are found by name) and the controls' event handlers.
struct QtKitParts
{
    GuiThread& gui;
    WindowSet& windows;
    ControlEvents& events;
};

// The part every view of a named control has: its state as a widget and its common events. Each
// call finds the widget of that name on the user-interface thread; without one it does nothing.
class QtControl : public virtual ControlView
{
public:
    QtControl(QtKitParts parts, std::string name) : parts_(parts), name_(std::move(name)) {}

    bool exists() const override;
    KitRect rect() const override;
    void set_rect(const KitRect& rect) override;
    void set_top(int top) override;
    bool visible() const override;
    void set_visible(bool visible) override;
    bool enabled() const override;
    void set_enabled(bool enabled) override;
    void set_focus() override;
    std::string tag() const override;
    void set_tag(const std::string& tag) override;
    void set_skin(const std::string& skin) override;
    void lock_update() override;
    void unlock_update() override;
    void redraw() override;

    void on_click(std::function<void()> handler) override;
    void on_key_up(std::function<void(int key)> handler) override;
    void on_focus(std::function<void(bool gained)> handler) override;

protected:
    QWidget* widget() const;
    ControlEvents& events() const { return parts_.events; }

    // Runs `work` on the user-interface thread with the control, when it exists and is a `Widget`.
    template <typename Widget = QWidget, typename Work> void with(Work&& work) const
    {
        parts_.gui.call([&] {
            if (auto* target = qobject_cast<Widget*>(widget())) {
                work(target);
            }
        });
    }
    // The same for reading: `fallback` when there is no such control.
    template <typename Widget = QWidget, typename Result, typename Work>
    Result read(Result fallback, Work&& work) const
    {
        return parts_.gui.call([&]() -> Result {
            auto* target = qobject_cast<Widget*>(widget());
            return target ? work(target) : fallback;
        });
    }

private:
    QtKitParts parts_;
    std::string name_;
};
