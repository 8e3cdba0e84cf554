#include "platform/x11_root_background.h"

#include "data/file_paths.h"
#include "platform/picture_check.h"
#include "platform/x11_picture.h"
#include "platform/x11_session.h"

#include <X11/Xatom.h>

namespace {

// Errors are expected when the pixmap an earlier setter named is gone already.
int ignore_error(Display*, XErrorEvent*)
{
    return 0;
}

// The pixmap a root property names; 0 when it names none.
Pixmap root_pixmap(const X11Connection& x11, const char* property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Pixmap found = 0;
    if (XGetWindowProperty(x11.display(), x11.root(), x11.atom(property), 0, 1, False, XA_PIXMAP,
                           &type, &format, &count, &after, &data) == Success &&
        type == XA_PIXMAP && format == 32 && count == 1)
        found = *reinterpret_cast<Pixmap*>(data);
    if (data)
        XFree(data);
    return found;
}

// Frees the pixmap an earlier setter kept alive: by the convention of the root-pixmap setters,
// when both properties name the same pixmap, its client's kept resources may be released.
void free_earlier_pixmap(const X11Connection& x11)
{
    const Pixmap earlier = root_pixmap(x11, "ESETROOT_PMAP_ID");
    if (earlier == 0 || earlier != root_pixmap(x11, "_XROOTPMAP_ID"))
        return;
    const auto previous = XSetErrorHandler(ignore_error);
    XKillClient(x11.display(), earlier);
    XSync(x11.display(), False);
    XSetErrorHandler(previous);
}

} // namespace

bool set_x11_root_background(const std::string& path, WallpaperPlacement placement)
{
    const std::string picture = read_file(path).value_or("");
    if (!is_picture(picture))
        return false;
    X11Connection x11;
    if (!x11)
        return false;
    Display* display = x11.display();
    const int screen = DefaultScreen(display);
    const Pixmap pixmap = placed_picture_pixmap(
        display, picture, placement, DisplayWidth(display, screen), DisplayHeight(display, screen));
    if (pixmap == 0)
        return false;
    free_earlier_pixmap(x11);
    const unsigned long id = pixmap;
    x11.set_property(x11.root(), "_XROOTPMAP_ID", XA_PIXMAP, &id, 1);
    x11.set_property(x11.root(), "ESETROOT_PMAP_ID", XA_PIXMAP, &id, 1);
    XSetWindowBackgroundPixmap(display, x11.root(), pixmap);
    XClearWindow(display, x11.root());
    // The pixmap stays on the server once this connection closes.
    XSetCloseDownMode(display, RetainPermanent);
    XSync(display, False);
    return true;
}
