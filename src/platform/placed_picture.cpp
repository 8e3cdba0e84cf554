/*
 * Draws a picture on a black RGB32 canvas of the given size, placed according to
 * WallpaperPlacement, with smooth scaling.
 */
#include "platform/placed_picture.h"

#include <QPainter>

QImage placed_picture(const QImage& picture, WallpaperPlacement placement, int width, int height)
{
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    if (picture.isNull())
        return canvas;
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize area(width, height);
    // Integer halving centres the image. A larger image gets negative offsets and is cut evenly:
    // 1000 wide on 800 starts at -100.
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
    // Span is drawn as Fill, scaled until both sides cover the area, with the overflow cut around
    // the centre.
    case WallpaperPlacement::Span:
        centred(picture.scaled(area, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        break;
    case WallpaperPlacement::Tiled:
        // Tiles start at the top-left corner, and the canvas clips the partial tiles at the right
        // and bottom edges.
        for (int top = 0; top < height; top += picture.height())
            for (int left = 0; left < width; left += picture.width())
                painter.drawImage(left, top, picture);
        break;
    }
    return canvas;
}
