/*
 * Shows picture bytes on different kinds of widget. The bytes are stored in a dynamic property so
 * get can read them back, and the display depends on the widget's type. Labels use a QMovie for
 * multi-frame GIFs and a scaled pixmap otherwise. Group boxes and other widgets get a marked
 * helper label, found again by its property on later calls. A helper object keeps the background
 * label sized to its widget.
 */
#include "kit/qt/picture_view.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMovie>
#include <QVariant>
#include <algorithm>

namespace {

// The dynamic property names mark what a widget or label holds. The picture property holds the
// bytes; the other two mark a group box's icon label and a widget's background label.
const char* const picture_property = "kit_picture";
const char* const icon_property = "kit_icon";
const char* const background_property = "kit_background";
const int icon_side = 24;

// Keeps a background label as large as the widget it covers.
class FillParent : public QObject
{
public:
    // Parented to the label, so the filter object is deleted with it. The first fill sizes the
    // label at once.
    explicit FillParent(QLabel* label) : QObject(label), label_(label)
    {
        label->parentWidget()->installEventFilter(this);
        fill();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            fill();
        }
        // Returning false lets the resize reach the widget as usual.
        return false;
    }

private:
    void fill() { label_->setGeometry(label_->parentWidget()->rect()); }

    QLabel* label_;
};

QLabel* background_of(QWidget* widget)
{
    for (auto* label : widget->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->property(background_property).toBool()) {
            return label;
        }
    }
    // Lowered so it is drawn behind the widget's other children, and scaled contents stretch the
    // picture over it.
    auto* label = new QLabel(widget);
    label->setProperty(background_property, true);
    label->setScaledContents(true);
    new FillParent(label);
    label->lower();
    label->show();
    return label;
}

QByteArray to_bytes(const std::string& bytes)
{
    // Copies the full length, so zero bytes inside the picture data are kept.
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void stop_movie(QLabel* label)
{
    if (QMovie* movie = label->movie()) {
        // The label is detached before the movie is deleted later.
        label->setMovie(nullptr);
        movie->deleteLater();
    }
}

// A GIF of several frames becomes a movie that shows its first frame until it is started.
bool show_movie(QLabel* label, const QByteArray& bytes)
{
    auto* buffer = new QBuffer;
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    auto* movie = new QMovie(buffer, QByteArray(), label);
    // Parenting the buffer to the movie frees both together. A movie of fewer than two frames,
    // including a still image, is deleted so the caller falls back to a pixmap.
    buffer->setParent(movie);
    if (!movie->isValid() || movie->frameCount() < 2) {
        delete movie;
        return false;
    }
    if (!label->hasScaledContents()) {
        movie->setScaledSize(label->size());
    }
    label->setMovie(movie);
    // Shows the first frame without starting playback; set_animation_running starts it.
    movie->jumpToFrame(0);
    return true;
}

void show_on_label(QLabel* label, const QByteArray& bytes)
{
    stop_movie(label);
    label->clear();
    // Empty bytes leave the label blank after clearing it.
    if (bytes.isEmpty() || show_movie(label, bytes)) {
        return;
    }
    QPixmap pixmap;
    pixmap.loadFromData(bytes);
    if (!pixmap.isNull() && !label->hasScaledContents()) {
        pixmap = pixmap.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    label->setPixmap(pixmap);
}

} // namespace

namespace picture_view {

QPixmap decode(const std::string& bytes)
{
    // Returns a null pixmap when the bytes do not decode.
    QPixmap pixmap;
    pixmap.loadFromData(to_bytes(bytes));
    return pixmap;
}

QLabel* group_icon(const QWidget* group_box)
{
    for (auto* label : group_box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->property(icon_property).toBool()) {
            return label;
        }
    }
    return nullptr;
}

QLabel* add_group_icon(QWidget* group_box)
{
    if (QLabel* existing = group_icon(group_box)) {
        return existing;
    }
    auto* label = new QLabel(group_box);
    label->setProperty(icon_property, true);
    // Centred in a small box such as a notification, in the title row of a large one.
    const int band = std::min(group_box->height(), 64);
    label->setGeometry(10, std::max(0, (band - icon_side) / 2), icon_side, icon_side);
    label->setScaledContents(true);
    label->show();
    return label;
}

void set(QWidget* widget, const std::string& bytes)
{
    const QByteArray data = to_bytes(bytes);
    // The bytes are stored before any decoding, so get returns them even when they are not a
    // picture.
    widget->setProperty(picture_property, data);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        show_on_label(label, data);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setIcon(QIcon(decode(bytes)));
    } else if (qobject_cast<QGroupBox*>(widget)) {
        show_on_label(add_group_icon(widget), data);
    } else {
        show_on_label(background_of(widget), data);
    }
}

std::string get(const QWidget* widget)
{
    return widget->property(picture_property).toByteArray().toStdString();
}

void set_animation_running(QWidget* widget, bool running)
{
    auto* label = qobject_cast<QLabel*>(widget);
    QMovie* movie = label ? label->movie() : nullptr;
    if (!movie) {
        return;
    }
    if (running) {
        // Pausing instead of stopping lets playback resume at the frame where it paused.
        if (movie->state() == QMovie::Paused) {
            movie->setPaused(false);
        } else if (movie->state() == QMovie::NotRunning) {
            movie->start();
        }
    } else if (movie->state() == QMovie::Running) {
        movie->setPaused(true);
    }
}

void load_designed_movies(QWidget* window)
{
    // Covers all descendant labels. A label with no "movie" property, or one whose file cannot be
    // opened, is left as it is.
    for (auto* label : window->findChildren<QLabel*>()) {
        const QString path = label->property("movie").toString();
        QFile file(path);
        if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
            set(label, file.readAll().toStdString());
        }
    }
}

} // namespace picture_view
