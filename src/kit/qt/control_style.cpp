/*
 * Keeps a widget's style sheet as three parts held in dynamic properties: the skin text and the
 * text and background colours set by program. Each setter stores its part and then apply()
 * rebuilds the whole sheet from those properties. append_skin and the colour setters first keep
 * any sheet already on the widget as the skin, while set_skin replaces the skin outright.
 */
#include "kit/qt/control_style.h"

#include <QVariant>
#include <QWidget>

namespace {

const char* const skin_property = "kit_skin";
const char* const text_color_property = "kit_text_color";
const char* const background_property = "kit_background_color";

// Alpha is passed as the 0 to 255 integer QColor reports, so opaque red gives "rgba(255, 0, 0,
// 255)".
QString css_rgba(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// A style sheet written into the window definition counts as the control's first skin.
void keep_designed_sheet(QWidget* widget)
{
    // This runs only while no skin is recorded; once the property exists, even as an empty string,
    // a sheet set directly later is not captured.
    if (!widget->property(skin_property).isValid()) {
        widget->setProperty(skin_property, widget->styleSheet());
    }
}

void apply(QWidget* widget)
{
    // The sheet is rebuilt from the properties on every call, so repeated colour changes do not
    // pile up rules.
    QString sheet = widget->property(skin_property).toString();
    QString own;
    if (const QVariant text = widget->property(text_color_property); text.isValid()) {
        own += QStringLiteral(" color: %1;").arg(css_rgba(text.value<QColor>()));
    }
    if (const QVariant back = widget->property(background_property); back.isValid()) {
        own += QStringLiteral(" background-color: %1;").arg(css_rgba(back.value<QColor>()));
    }
    if (!own.isEmpty()) {
        // The class and name selector outranks the skin's rules for the same control; a control
        // made at run time gets a name for it.
        if (widget->objectName().isEmpty()) {
            // The hex address keeps the name distinct from other live widgets.
            widget->setObjectName(
                QStringLiteral("kit_%1").arg(reinterpret_cast<quintptr>(widget), 0, 16));
        }
        // For example, a QLabel named title with red text gets "QLabel#title { color: rgba(255, 0,
        // 0, 255); }" on a new line after the skin.
        sheet += QStringLiteral("\n%1#%2 {%3 }")
                     .arg(QString::fromLatin1(widget->metaObject()->className()),
                          widget->objectName(), own);
    }
    widget->setStyleSheet(sheet);
}

} // namespace

QColor to_qcolor(Argb color)
{
    return QColor::fromRgba(color);
}

QString css_color(Argb color)
{
    return css_rgba(to_qcolor(color));
}

namespace control_style {

void set_skin(QWidget* widget, const std::string& skin)
{
    // The whole skin is replaced, designed sheet included; colours survive because apply() adds
    // them again.
    widget->setProperty(skin_property, QString::fromStdString(skin));
    apply(widget);
}

void append_skin(QWidget* widget, const std::string& rules)
{
    keep_designed_sheet(widget);
    widget->setProperty(skin_property, widget->property(skin_property).toString() +
                                           QLatin1Char('\n') + QString::fromStdString(rules));
    apply(widget);
}

void set_text_color(QWidget* widget, Argb color)
{
    keep_designed_sheet(widget);
    widget->setProperty(text_color_property, to_qcolor(color));
    apply(widget);
}

void set_background_color(QWidget* widget, Argb color)
{
    keep_designed_sheet(widget);
    widget->setProperty(background_property, to_qcolor(color));
    apply(widget);
}

void copy(const QWidget* from, QWidget* to)
{
    const QVariant skin = from->property(skin_property);
    // A source never styled here hands over its plain sheet as the skin.
    to->setProperty(skin_property, skin.isValid() ? skin : QVariant(from->styleSheet()));
    // A colour the source lacks copies as an invalid QVariant, which removes that colour from the
    // target.
    to->setProperty(text_color_property, from->property(text_color_property));
    to->setProperty(background_property, from->property(background_property));
    apply(to);
}

} // namespace control_style
