#include "platform/x11_picture.h"

#include <QImage>
#include <QPainter>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The picture placed on a black canvas of the given size.
QImage placed(const QImage& picture, WallpaperPlacement placement, int width, int height)
{
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    if (picture.isNull())
        return canvas;
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize area(width, height);
    const auto centred = [&](const QImage& image) {
        painter.drawImage((width - image.width()) / 2, (height - image.height()) / 2, image);
    };
    switch (placement) {
    case WallpaperPlacement::Centred:
        centred(picture);
        break;
    case WallpaperPlacement::Stretched:
        painter.drawImage(QRect(QPoint(0, 0), area), picture);
        break;
    case WallpaperPlacement::Fit:
        centred(picture.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        break;
    case WallpaperPlacement::Fill:
    case WallpaperPlacement::Span:
        centred(picture.scaled(area, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        break;
    case WallpaperPlacement::Tiled:
        for (int top = 0; top < height; top += picture.height())
            for (int left = 0; left < width; left += picture.width())
                painter.drawImage(left, top, picture);
        break;
    }
    return canvas;
}

} // namespace

unsigned long placed_picture_pixmap(Display* display, const std::string& picture,
                                    WallpaperPlacement placement, int width, int height)
{
    const int screen = DefaultScreen(display);
    const int depth = DefaultDepth(display, screen);
    if ((depth != 24 && depth != 32) || width <= 0 || height <= 0)
        return 0;
    QImage decoded;
    decoded.loadFromData(reinterpret_cast<const uchar*>(picture.data()),
                         static_cast<int>(picture.size()));
    QImage canvas = placed(decoded, placement, width, height);

    const Pixmap pixmap =
        XCreatePixmap(display, RootWindow(display, screen), static_cast<unsigned>(width),
                      static_cast<unsigned>(height), static_cast<unsigned>(depth));
    // The canvas's pixels are 32-bit words 0xffRRGGBB in this machine's byte order, which is
    // what a true-colour visual of depth 24 or 32 takes.
    XImage* image =
        XCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(depth), ZPixmap,
                     0, reinterpret_cast<char*>(canvas.bits()), static_cast<unsigned>(width),
                     static_cast<unsigned>(height), 32, static_cast<int>(canvas.bytesPerLine()));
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
