#pragma once

#include "kit/kit_types.h"

#include <functional>
#include <string>

// A named control of a window definition, as a page sees it. A view is looked up once from the
// kit and kept; it stays bound to its name, so it reaches the control of that name in whichever
// window is open, and does nothing (returning empty values) while there is no such control.
// Every call may come from any thread; handlers always run on the user-interface thread. A new
// handler of a kind replaces the old one; an empty one removes it.
class ControlView
{
public:
    virtual ~ControlView() = default;

    virtual bool exists() const = 0;
    // Relative to the control's parent.
    virtual KitRect rect() const = 0;
    virtual void set_rect(const KitRect& rect) = 0;
    virtual void set_top(int top) = 0;
    virtual bool visible() const = 0;
    // A control shown by program goes over its siblings.
    virtual void set_visible(bool visible) = 0;
    virtual bool enabled() const = 0;
    virtual void set_enabled(bool enabled) = 0;
    virtual void set_focus() = 0;
    virtual std::string tag() const = 0;
    virtual void set_tag(const std::string& tag) = 0;
    virtual void set_skin(const std::string& skin) = 0;
    // Suspends and resumes drawing while many changes are made; redraw draws at once.
    virtual void lock_update() = 0;
    virtual void unlock_update() = 0;
    virtual void redraw() = 0;

    virtual void on_click(std::function<void()> handler) = 0;
    virtual void on_key_up(std::function<void(int key)> handler) = 0;
    virtual void on_focus(std::function<void(bool gained)> handler) = 0;
};
