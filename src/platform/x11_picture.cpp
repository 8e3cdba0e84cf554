/*
 * Turns picture bytes into a server-side pixmap. The bytes are decoded and placed on a canvas of
 * the requested size, and an XImage is wrapped around the canvas's own pixels without copying
 * them. That image is then uploaded into a new pixmap on the root window's screen, which the
 * caller receives and must free.
 */
#include "platform/x11_picture.h"

#include "platform/placed_picture.h"

#include <QImage>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

unsigned long placed_picture_pixmap(Display* display, const std::string& picture,
                                    WallpaperPlacement placement, int width, int height)
{
    const int screen = DefaultScreen(display);
    const int depth = DefaultDepth(display, screen);
    // Only these depths match the canvas's 32-bit pixels, and a non-positive size cannot make a
    // pixmap.
    if ((depth != 24 && depth != 32) || width <= 0 || height <= 0)
        return 0;
    QImage decoded;
    decoded.loadFromData(reinterpret_cast<const uchar*>(picture.data()),
                         static_cast<int>(picture.size()));
    QImage canvas = placed_picture(decoded, placement, width, height);

    const Pixmap pixmap =
        XCreatePixmap(display, RootWindow(display, screen), static_cast<unsigned>(width),
                      static_cast<unsigned>(height), static_cast<unsigned>(depth));
    // The canvas's pixels are 32-bit words 0xffRRGGBB in this machine's byte order, which is
    // what a true-colour visual of depth 24 or 32 takes.
    XImage* image =
        XCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(depth), ZPixmap,
                     0, reinterpret_cast<char*>(canvas.bits()), static_cast<unsigned>(width),
                     static_cast<unsigned>(height), 32, static_cast<int>(canvas.bytesPerLine()));
    // The byte order is set explicitly so that Xlib converts the words correctly when the server's
    // byte order differs from this machine's.
    image->byte_order = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? LSBFirst : MSBFirst;
    const GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    XFreeGC(display, gc);
    // The pixels belong to the canvas.
    image->data = nullptr;
    XDestroyImage(image);
    return pixmap;
}
