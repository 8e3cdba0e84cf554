#include "kit/qt/tip_box.h"

#include "kit/qt/control_style.h"
#include "kit/qt/kit_fonts.h"
#include "kit/qt/picture_view.h"

#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <algorithm>

namespace tip_box {

namespace {

// Room left and right of a tip's text.
constexpr int text_margin = 8;

} // namespace

void show(QWidget* anchor, const TipBox& tip)
{
    QWidget* parent = anchor->parentWidget() ? anchor->parentWidget() : anchor;
    auto* note = new QLabel(QString::fromStdString(tip.text), parent);
    note->setFont(kit_font(KitFont::Normal));
    note->setAlignment(Qt::AlignCenter);
    control_style::set_text_color(note, tip.text_color);
    control_style::set_background_color(note, tip.background);
    // A tip only informs: clicks go through it to the controls it covers.
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPoint corner = parent == anchor ? QPoint(0, 0) : anchor->pos();
    // The box grows to fit a text longer than its usual width, and stays inside its window.
    const int text_width = note->fontMetrics().horizontalAdvance(note->text()) + text_margin;
    const int width = std::max(tip.width, text_width);
    const int left = std::max(0, std::min(corner.x(), parent->width() - width));
    note->setGeometry(left, corner.y(), width, tip.height);
    note->show();
    note->raise();
    QTimer::singleShot(std::max(tip.duration_ms, 0), note, &QObject::deleteLater);
}

QGroupBox* clone(const QGroupBox* original)
{
    auto* copy = new QGroupBox(original->title(), original->parentWidget());
    copy->setObjectName(original->objectName());
    copy->setGeometry(original->geometry());
    copy->setFont(original->font());
    copy->setAlignment(original->alignment());
    control_style::copy(original, copy);
    if (const QLabel* icon = picture_view::group_icon(original)) {
        QLabel* icon_copy = picture_view::add_group_icon(copy);
        icon_copy->setGeometry(icon->geometry());
        icon_copy->setScaledContents(icon->hasScaledContents());
        icon_copy->setStyleSheet(icon->styleSheet());
    }
    copy->hide();
    return copy;
}

} // namespace tip_box
