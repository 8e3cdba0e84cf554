#pragma once

#include "kit/kit_types.h"

#include <QImage>
#include <QSize>
#include <memory>
#include <string>

// A picture decoded and scaled on the thread that prepares it (QImage is safe off the window
// thread), ready to be drawn as it is.
class QtPreparedPicture : public PreparedPicture
{
public:
    explicit QtPreparedPicture(QImage image) : image_(std::move(image)) {}
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

// The picture of `bytes` scaled to fit `box` with its proportions kept; null when the bytes are
// no picture.
std::shared_ptr<const PreparedPicture> prepare_picture(const std::string& bytes, QSize box);

// The image of a picture prepared by this kit; null for none.
const QImage* prepared_image(const std::shared_ptr<const PreparedPicture>& picture);
