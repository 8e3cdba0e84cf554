#include "platform/picture_thumbnail.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

std::string picture_thumbnail(const std::string& bytes, int width, int height)
{
    if (bytes.empty())
        return {};
    // The reader works on the caller's bytes in place, and decodes a JPEG straight at a reduced
    // scale instead of decoding it whole and scaling it down afterwards.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer source(&data);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source);
    reader.setScaledSize(QSize(width, height));
    QImage thumbnail;
    if (!reader.read(&thumbnail) || thumbnail.isNull())
        return {};
    if (thumbnail.size() != QSize(width, height))
        thumbnail =
            thumbnail.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Uncompressed: the window decodes it again when it draws the tile, and a BMP costs next to
    // nothing to write and read, where PNG's compression took as long as the JPEG decode.
    QByteArray encoded;
    QBuffer target(&encoded);
    target.open(QIODevice::WriteOnly);
    if (!thumbnail.convertToFormat(QImage::Format_RGB32).save(&target, "BMP"))
        return {};
    return encoded.toStdString();
}
