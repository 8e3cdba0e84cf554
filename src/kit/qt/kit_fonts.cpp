/*
 * Builds the kit's font for a size choice from a fixed list of font families tried in order.
 */
#include "kit/qt/kit_fonts.h"

#include <QStringList>

QFont kit_font(KitFont which)
{
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("sans-serif")});
    // Pixel sizes: 14 for Large, 12 for any other choice.
    font.setPixelSize(which == KitFont::Large ? 14 : 12);
    font.setBold(false);
    return font;
}
