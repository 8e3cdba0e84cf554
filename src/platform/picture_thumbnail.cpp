#include "platform/picture_thumbnail.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

std::string picture_thumbnail(const std::string& bytes, int width, int height)
{
    QImage picture;
    if (bytes.empty() || !picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                               static_cast<int>(bytes.size())))
        return {};
    const QImage thumbnail =
        picture.convertToFormat(QImage::Format_ARGB32)
            .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!thumbnail.save(&buffer, "PNG"))
        return {};
    return png.toStdString();
}
