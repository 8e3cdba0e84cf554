/*
 * Encodes a 4 by 4 RGB image with all three channels at `shade` as PNG, in memory.
 */
#include "support/test_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

std::string test_picture(int shade)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(shade, shade, shade));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}
