/*
 * Shows a decoded picture full screen in a window owned by ScreenPreview. open replaces any
 * earlier window, so at most one exists, and close destroys it. The window only hides itself on
 * Esc or a click, which is why is_open checks visibility as well as existence.
 */
#include "platform/screen_preview.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>

// A window that paints the picture scaled to fill it and hides itself at Esc or a click.
class PreviewWindow : public QRasterWindow
{
public:
    explicit PreviewWindow(QImage picture) : picture_(std::move(picture))
    {
        setObjectName(QStringLiteral("Preview"));
        setTitle(QStringLiteral("Tarnel"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
        if (picture_.isNull())
            return;
        // The picture is scaled to cover the whole window with its aspect ratio kept, then
        // centred, so the overflow is cut evenly on both sides. A 1000×500 picture in a 1920×1080
        // window becomes 2160×1080, drawn at x = -120.
        const QImage filled =
            picture_.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawImage((width() - filled.width()) / 2, (height() - filled.height()) / 2, filled);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            hide();
    }

    void mouseReleaseEvent(QMouseEvent*) override { hide(); }

private:
    QImage picture_;
};

ScreenPreview::ScreenPreview() = default;

ScreenPreview::~ScreenPreview() = default;

void ScreenPreview::open(const std::string& picture, int x, int y)
{
    close();
    QImage decoded;
    decoded.loadFromData(reinterpret_cast<const uchar*>(picture.data()),
                         static_cast<int>(picture.size()));
    window_ = std::make_unique<PreviewWindow>(std::move(decoded));
    QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        window_->setScreen(screen);
        window_->setGeometry(screen->geometry());
    }
    window_->showFullScreen();
}

void ScreenPreview::close()
{
    window_.reset();
}

bool ScreenPreview::is_open() const
{
    return window_ && window_->isVisible();
}
