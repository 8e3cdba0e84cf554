#include "kit/qt/prepared_picture.h"

std::shared_ptr<const PreparedPicture> prepare_picture(const std::string& bytes, QSize box)
{
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                            static_cast<int>(bytes.size())) ||
        box.isEmpty()) {
        return nullptr;
    }
    // Drawn as it is: already at its size and in the format the window paints fastest.
    return std::make_shared<const QtPreparedPicture>(
        image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

const QImage* prepared_image(const std::shared_ptr<const PreparedPicture>& picture)
{
    const auto* prepared = dynamic_cast<const QtPreparedPicture*>(picture.get());
    return prepared ? &prepared->image() : nullptr;
}
