/*
 * Runs a private Xvfb server for a test and answers questions about it over one Xlib connection.
 * The constructor spawns the server, reads its display number from a pipe, points DISPLAY at it
 * and opens the connection. The destructor closes that connection first, then terminates and reaps
 * the server. Every query goes through the stored connection, so none may be called unless
 * running() holds. A query that may name a vanished drawable swaps in an error handler that
 * swallows the X error, and syncs before putting the previous handler back.
 */
#include "support/xvfb_display.h"

#include <QImage>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The header keeps the connection as void*; this gives it back its Xlib type.
Display* as_display(void* display)
{
    return static_cast<Display*>(display);
}

// A drawable that is gone makes a request fail; that is an answer here, not an error.
int ignore_error(Display*, XErrorEvent*)
{
    // Returning 0 lets Xlib carry on; its default handler would print the error and exit the
    // process.
    return 0;
}

// Starts Xvfb, which writes its display number to descriptor 3 once it accepts connections;
// that number, or -1.
int start_server(int width, int height, pid_t& server)
{
    // ready[1] becomes the server's descriptor 3, and the parent reads the display number from
    // ready[0].
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    // Always depth 24; for example, 640 by 480 gives "640x480x24".
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // With -displayfd 3 the server picks a free display number itself, so none has to be chosen
    // here. With -noreset it does not reset when its last client disconnects.
    std::vector<std::string> arguments{"Xvfb", "-displayfd", "3",   "-screen", "0",
                                       screen, "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    // argv points into the strings held by arguments, which must outlive the spawn call.
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The server's standard streams go to /dev/null, so its output does not mix with the test's.
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, ready[1], 3);
    // Every other inherited descriptor, including the child's copies of both pipe ends, is closed.
    // That leaves the server's descriptor 3 as the only write end in the child.
    posix_spawn_file_actions_addclosefrom_np(&files, 4);
    // On failure server becomes -1, so the loop below reads nothing and the destructor signals no
    // process.
    if (posix_spawnp(&server, argv[0], &files, nullptr, argv.data(), environ) != 0)
        server = -1;
    posix_spawn_file_actions_destroy(&files);
    // The parent's write end must be closed, or read would never see end of file if the server
    // died before writing.
    close(ready[1]);
    std::string number;
    char c = 0;
    pollfd wait_for{ready[0], POLLIN, 0};
    // Reads one byte at a time up to the newline, waiting at most 20 s for each byte; a timeout,
    // end of file or read error stops early. For example, "12\n" leaves number as "12".
    while (server > 0 && poll(&wait_for, 1, 20000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ready[0]);
    // An empty number means no server or no answer. Otherwise "12" gives 12, which the constructor
    // turns into ":12".
    return number.empty() ? -1 : std::stoi(number);
}

} // namespace

XvfbDisplay::XvfbDisplay(int width, int height)
{
    // This also fills server_ with the spawned process id, or -1.
    const int number = start_server(width, height, server_);
    // With no number, DISPLAY is left untouched and display_ stays null, so running() reports
    // false.
    if (number < 0)
        return;
    // XOpenDisplay(nullptr) takes its display from DISPLAY, so the variable must be set first.
    display_name_ = std::make_unique<ScopedEnvironment>("DISPLAY", ":" + std::to_string(number));
    display_ = XOpenDisplay(nullptr);
}

XvfbDisplay::~XvfbDisplay()
{
    // The connection is closed before the server is stopped.
    if (display_)
        XCloseDisplay(as_display(display_));
    if (server_ > 0) {
        kill(server_, SIGTERM);
        // Reaps the server so no zombie is left, and waits again whenever a signal interrupts
        // waitpid.
        while (waitpid(server_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

// Reads one item of type XA_PIXMAP from the named root property; any other type, format or count
// gives 0. With format 32, Xlib returns items as longs, hence the unsigned long read.
unsigned long XvfbDisplay::root_pixmap(const std::string& property) const
{
    Display* display = as_display(display_);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    unsigned long found = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display),
                           XInternAtom(display, property.c_str(), False), 0, 1, False, XA_PIXMAP,
                           &type, &format, &count, &after, &data) == Success &&
        type == XA_PIXMAP && format == 32 && count == 1)
        found = *reinterpret_cast<unsigned long*>(data);
    // Xlib can hand back data even when the checks above fail, so it is freed on every path.
    if (data)
        XFree(data);
    return found;
}

XvfbDisplay::Geometry XvfbDisplay::geometry(unsigned long drawable) const
{
    Display* display = as_display(display_);
    // A freed drawable makes XGetGeometry raise an X error that may arrive asynchronously, so
    // ignore_error must stay installed until the XSync below.
    const auto previous = XSetErrorHandler(ignore_error);
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    const Status found =
        XGetGeometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth);
    // Without this sync the error could be handled after the previous handler is back.
    XSync(display, False);
    XSetErrorHandler(previous);
    // A zero status means no such drawable; the empty Geometry equals {0, 0, 0, 0}.
    if (!found)
        return {};
    return {x, y, static_cast<int>(width), static_cast<int>(height)};
}

// Only direct children of the root are examined. A child counts when it is viewable and the first
// atom of its _NET_WM_WINDOW_TYPE is the desktop type.
std::vector<unsigned long> XvfbDisplay::desktop_windows() const
{
    Display* display = as_display(display_);
    const Atom type_property = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom desktop = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    std::vector<unsigned long> found;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        // If this call fails, attributes stays zeroed, so map_state is not IsViewable and the
        // property is never read.
        XGetWindowAttributes(display, children[i], &attributes);
        Atom type = 0;
        int format = 0;
        unsigned long values = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (attributes.map_state == IsViewable &&
            XGetWindowProperty(display, children[i], type_property, 0, 1, False, XA_ATOM, &type,
                               &format, &values, &after, &data) == Success &&
            values == 1 && *reinterpret_cast<Atom*>(data) == desktop)
            found.push_back(children[i]);
        if (data)
            XFree(data);
    }
    if (children)
        XFree(children);
    return found;
}

// Copies the whole root window pixel by pixel into an RGB32 image, or returns a null image when
// XGetImage fails.
QImage XvfbDisplay::screen() const
{
    Display* display = as_display(display_);
    const int number = DefaultScreen(display);
    const int width = DisplayWidth(display, number);
    const int height = DisplayHeight(display, number);
    XImage* shot =
        XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!shot)
        return {};
    // The alpha byte is then forced to 0xFF so each pixel is opaque.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, static_cast<QRgb>(XGetPixel(shot, x, y)) | 0xFF000000u);
    XDestroyImage(shot);
    return image;
}

// Each area becomes one RandR monitor, named by its position in the list starting at 1.
void XvfbDisplay::set_monitors(const std::vector<Geometry>& areas) const
{
    Display* display = as_display(display_);
    const ::Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResources(display, root);
    // Without screen resources, no monitor is set at all.
    if (!resources)
        return;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        // Only the first monitor claims output 0, and only if the server has an output; the others
        // get none.
        const bool takes_output = i == 0 && resources->noutput > 0;
        XRRMonitorInfo* monitor = XRRAllocateMonitor(display, takes_output ? 1 : 0);
        const std::string name = "MON-" + std::to_string(i + 1);
        monitor->name = XInternAtom(display, name.c_str(), False);
        monitor->x = areas[i].left;
        monitor->y = areas[i].top;
        monitor->width = areas[i].width;
        monitor->height = areas[i].height;
        // The physical size is a quarter of the pixel size, for example 1920 wide gives 480 mm.
        monitor->mwidth = areas[i].width / 4;
        monitor->mheight = areas[i].height / 4;
        if (takes_output)
            monitor->outputs[0] = resources->outputs[0];
        XRRSetMonitor(display, root, monitor);
        XFree(monitor);
    }
    XRRFreeScreenResources(resources);
    // Waits until the server has processed every monitor request before returning.
    XSync(display, False);
}
