#pragma once

#include "platform/x11_desktop.h"

#include <X11/Xlib.h>

// A connection to the session's X display, closed when it goes; null when there is none.
class X11Connection
{
public:
    X11Connection();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* display() const { return display_; }
    explicit operator bool() const { return display_ != nullptr; }
    // Hands the connection over: the caller closes it.
    Display* release();

    ::Window root() const;
    Atom atom(const char* name) const;
    // Sets a 32-bit property of one or more values on `window`.
    void set_property(::Window window, const char* name, Atom type, const unsigned long* values,
                      int count) const;

private:
    Display* display_;
};
