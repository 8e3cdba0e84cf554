#pragma once

#include "kit/window_kit.h"

#include <QColor>
#include <QString>

class QWidget;

QColor to_qcolor(Argb color);
// The colour in style sheet syntax, alpha included.
QString css_color(Argb color);

// A control's style sheet is its skin followed by a rule for the control alone that carries the
// colours set by program, so setting a colour keeps the skin and a new skin keeps the colours.
namespace control_style {

void set_skin(QWidget* widget, const std::string& skin);
// Adds rules to the skin (the check boxes of a list).
void append_skin(QWidget* widget, const std::string& rules);
void set_text_color(QWidget* widget, Argb color);
void set_background_color(QWidget* widget, Argb color);
// Copies skin and colours onto another widget (a cloned control).
void copy(const QWidget* from, QWidget* to);

} // namespace control_style
