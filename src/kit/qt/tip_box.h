#pragma once

#include "kit/window_kit.h"

class QGroupBox;
class QWidget;

// Transient controls made at run time.
namespace tip_box {

// A note over `anchor`'s top-left corner that removes itself after the tip's duration.
void show(QWidget* anchor, const TipBox& tip);

// A hidden copy of a group box: same parent, geometry, title, font, skin and colours, and a copy
// of its icon label. It keeps the original's object name, so the window's style sheet rules for
// the original dress the copy too; the kit knows the copy by a name of its own.
QGroupBox* clone(const QGroupBox* original);

} // namespace tip_box
