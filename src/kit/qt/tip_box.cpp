#include "kit/qt/tip_box.h"

#include "kit/qt/control_style.h"
#include "kit/qt/kit_fonts.h"
#include "kit/qt/picture_view.h"

#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <algorithm>

namespace tip_box {

void show(QWidget* anchor, const TipBox& tip)
{
    QWidget* parent = anchor->parentWidget() ? anchor->parentWidget() : anchor;
    auto* note = new QLabel(QString::fromStdString(tip.text), parent);
    note->setFont(kit_font(KitFont::Normal));
    note->setAlignment(Qt::AlignCenter);
    control_style::set_text_color(note, tip.text_color);
    control_style::set_background_color(note, tip.background);
    const QPoint corner = parent == anchor ? QPoint(0, 0) : anchor->pos();
    note->setGeometry(corner.x(), corner.y(), tip.width, tip.height);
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
