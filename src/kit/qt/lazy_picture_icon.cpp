/*
 * Makes icons whose engine keeps the raw picture bytes and decodes them only when Qt asks for a
 * pixmap. The engine caches the result for a single size.
 */
#include "kit/qt/lazy_picture_icon.h"

#include "kit/qt/picture_view.h"

#include <QIconEngine>
#include <QPainter>

namespace {

class LazyPictureEngine : public QIconEngine
{
public:
    explicit LazyPictureEngine(QByteArray bytes) : bytes_(std::move(bytes)) {}

    // The picture keeps its aspect ratio, centred in the icon's box instead of stretched over it.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap shown = pixmap(rect.size(), mode, state);
        QRect place(QPoint(), shown.size());
        place.moveCenter(rect.center());
        painter->drawPixmap(place, shown);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // Only one size is cached: an icon drawn at 16 and then at 32 decodes twice, and asking
        // for the same size again reuses the cache.
        if (scaled_.size() != size) {
            const QPixmap decoded = picture_view::decode(bytes_.toStdString());
            scaled_ = decoded.isNull()
                          ? QPixmap()
                          : decoded.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        return scaled_;
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap shown = pixmap(size, mode, state);
        // A 200 × 100 picture asked for at 32 × 32 reports 32 × 16. Undecodable bytes report the
        // requested size.
        return shown.isNull() ? size : shown.size();
    }

    // The clone copies the bytes but not the cached pixmap, so it decodes again when first drawn.
    QIconEngine* clone() const override { return new LazyPictureEngine(bytes_); }

    bool isNull() override { return bytes_.isEmpty(); }

private:
    QByteArray bytes_;
    QPixmap scaled_;
};

} // namespace

QIcon lazy_picture_icon(const QByteArray& bytes)
{
    // No bytes give a null icon rather than an engine.
    if (bytes.isEmpty())
        return {};
    return QIcon(new LazyPictureEngine(bytes));
}
