#pragma once

#include <QPixmap>
#include <QString>
#include <string>

class QLabel;
class QWidget;

// Pictures shown by controls, kept as the bytes they were given so they can be read back.
// A label shows the picture scaled into its box (stretched when the label scales its contents,
// else keeping its proportions); an animated GIF plays while its animation runs. A button shows
// it as its icon. A group box shows it in its icon label: a direct child label with the dynamic
// property "kit_icon" set, which a window definition may place itself; the kit adds a 24 × 24
// one at the left edge otherwise. Any other widget (a window) shows it stretched over its whole
// area, behind its children.
namespace picture_view {

QPixmap decode(const std::string& bytes);

void set(QWidget* widget, const std::string& bytes);
std::string get(const QWidget* widget);
void set_animation_running(QWidget* widget, bool running);

// Loads the pictures a window's form names in the dynamic property "movie" of its labels (a
// resource path such as ":/windows/Playing.gif"), so animated pictures are ready to run.
void load_designed_movies(QWidget* window);

// The group box's icon label, if it has one; the one it has or a new one.
QLabel* group_icon(const QWidget* group_box);
QLabel* add_group_icon(QWidget* group_box);

} // namespace picture_view
