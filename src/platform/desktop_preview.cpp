#include "platform/desktop_preview.h"

#include "platform/screen_monitors.h"
#include "platform/x11_picture.h"
#include "platform/x11_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

// The open preview: its own connection, which the window and its pixmap live on.
struct DesktopPreview::Shown
{
    Display* display = nullptr;
    ::Window window = 0;
    Pixmap pixmap = 0;
};

namespace {

struct Area
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The monitor that holds the point (x, y); the whole screen when none does or the server does not
// say where its monitors are.
Area monitor_area_at(const X11Connection& x11, int x, int y)
{
    Display* display = x11.display();
    const int screen = DefaultScreen(display);
    const std::optional<MonitorArea> monitor = monitor_at(randr_monitors(display), x, y);
    if (!monitor)
        return {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    return {monitor->x, monitor->y, monitor->width, monitor->height};
}

// Marks the window as a desktop window, kept below every other and out of the task lists, at
// exactly the place asked for.
void describe_window(const X11Connection& x11, ::Window window, const Area& area)
{
    const unsigned long type = x11.atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    x11.set_property(window, "_NET_WM_WINDOW_TYPE", XA_ATOM, &type, 1);
    const unsigned long states[] = {x11.atom("_NET_WM_STATE_BELOW"),
                                    x11.atom("_NET_WM_STATE_SKIP_TASKBAR"),
                                    x11.atom("_NET_WM_STATE_SKIP_PAGER")};
    x11.set_property(window, "_NET_WM_STATE", XA_ATOM, states, 3);
    XStoreName(x11.display(), window, "Tarnel");
    XSizeHints hints{};
    hints.flags = USPosition | USSize | PMinSize | PMaxSize;
    hints.x = area.left;
    hints.y = area.top;
    hints.width = hints.min_width = hints.max_width = area.width;
    hints.height = hints.min_height = hints.max_height = area.height;
    XSetWMNormalHints(x11.display(), window, &hints);
}

} // namespace

DesktopPreview::DesktopPreview() = default;

DesktopPreview::~DesktopPreview()
{
    close();
}

bool DesktopPreview::available()
{
    return static_cast<bool>(X11Connection());
}

bool DesktopPreview::open(const std::string& picture, int x, int y)
{
    close();
    X11Connection x11;
    if (!x11)
        return false;
    const Area area = monitor_area_at(x11, x, y);
    const Pixmap pixmap = placed_picture_pixmap(x11.display(), picture, WallpaperPlacement::Fill,
                                                area.width, area.height);
    if (pixmap == 0)
        return false;
    // The server draws the picture as the window's background: nothing has to answer exposures.
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = pixmap;
    const ::Window window =
        XCreateWindow(x11.display(), x11.root(), area.left, area.top,
                      static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap, &attributes);
    describe_window(x11, window, area);
    XMapWindow(x11.display(), window);
    XLowerWindow(x11.display(), window);
    XSync(x11.display(), False);
    shown_ = std::make_unique<Shown>(Shown{x11.release(), window, pixmap});
    return true;
}

void DesktopPreview::close()
{
    if (!shown_)
        return;
    XDestroyWindow(shown_->display, shown_->window);
    XFreePixmap(shown_->display, shown_->pixmap);
    XCloseDisplay(shown_->display);
    shown_.reset();
}

bool DesktopPreview::is_open() const
{
    return shown_ != nullptr;
}

unsigned long DesktopPreview::window_id() const
{
    return shown_ ? shown_->window : 0;
}
