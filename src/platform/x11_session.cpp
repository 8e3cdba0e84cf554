/*
 * Wraps one Xlib display connection, opened only when the session is judged to be X11. release
 * hands the connection out, so the destructor no longer closes it.
 */
#include "platform/x11_session.h"

X11Connection::X11Connection() : display_(x11_desktop_session() ? XOpenDisplay(nullptr) : nullptr)
{}

X11Connection::~X11Connection()
{
    if (display_)
        XCloseDisplay(display_);
}

Display* X11Connection::release()
{
    Display* display = display_;
    display_ = nullptr;
    return display;
}

::Window X11Connection::root() const
{
    // root, atom and set_property use the display without checking it, so call them only while the
    // connection is open.
    return DefaultRootWindow(display_);
}

Atom X11Connection::atom(const char* name) const
{
    return XInternAtom(display_, name, False);
}

void X11Connection::set_property(::Window window, const char* name, Atom type,
                                 const unsigned long* values, int count) const
{
    XChangeProperty(display_, window, atom(name), type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), count);
}
