#include "platform/picture_check.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QString>

bool is_picture(const std::string& bytes)
{
    if (bytes.empty())
        return false;
    // The reader works on the caller's bytes in place; nothing is copied.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage picture;
    return reader.read(&picture) && !picture.isNull();
}

bool is_picture_file(const std::string& path)
{
    QImageReader reader(QString::fromStdString(path));
    // As for bytes: the content decides, not the name's extension.
    reader.setDecideFormatFromContent(true);
    QImage picture;
    return reader.read(&picture) && !picture.isNull();
}
