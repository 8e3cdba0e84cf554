/*
 * Attaches a Toolbar object to a frame widget as its child, adopts the buttons already placed in
 * the frame in order of their position, then lets the program add, size, select and clear
 * checkable buttons laid out along the frame. The buttons_ and sizes_ vectors run in parallel by
 * index, and every index-based call goes through button(), which rejects indices out of range and
 * buttons already deleted. Each insertion or change of size reruns lay_out, which reads the
 * frame's properties afresh each time.
 */
#include "kit/qt/toolbar.h"

#include <QToolButton>
#include <QVariant>
#include <algorithm>

namespace {

// Dynamic property on each inserted button that carries the program's data string; designed
// buttons lack it, so data() gives them an empty string.
const char* const data_property = "kit_data";

} // namespace

Toolbar* Toolbar::of(QWidget* frame)
{
    // Only direct children are searched, so the toolbar of a nested frame is not taken for this
    // one; a second call returns the same object instead of adopting the designed buttons twice.
    if (auto* toolbar = frame->findChild<Toolbar*>(QString(), Qt::FindDirectChildrenOnly)) {
        return toolbar;
    }
    return new Toolbar(frame);
}

Toolbar::Toolbar(QWidget* frame) : QObject(frame), frame_(frame)
{
    auto designed = frame->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    const bool column = vertical();
    // The stable sort keeps child order for buttons at the same coordinate; in a row, children at
    // x 40, 0 and 80 get indices 1, 0 and 2.
    std::stable_sort(designed.begin(), designed.end(),
                     [column](const QAbstractButton* a, const QAbstractButton* b) {
                         return column ? a->y() < b->y() : a->x() < b->x();
                     });
    for (QAbstractButton* button : designed) {
        // Designed buttons keep their designed length along the bar as their given size; lay_out
        // is not run here, so they stay where designed until the first insert or set_width.
        adopt(button, column ? button->height() : button->width());
    }
}

bool Toolbar::vertical() const
{
    return frame_->property("vertical").toBool();
}

void Toolbar::adopt(QAbstractButton* button, int size)
{
    button->setCheckable(true);
    buttons_.emplace_back(button);
    sizes_.push_back(size);
    // The index is looked up at click time because clear() can empty the list; a button no longer
    // listed reports nothing.
    connect(button, &QAbstractButton::clicked, this, [this, button](bool checked) {
        // Undo Qt's own toggle: only the program changes the selection.
        button->setChecked(!checked);
        const auto found = std::find(buttons_.begin(), buttons_.end(), button);
        if (found != buttons_.end()) {
            emit button_clicked(static_cast<int>(found - buttons_.begin()));
        }
    });
}

int Toolbar::insert(const std::string& title, int width, const std::string& data)
{
    auto* button = new QToolButton(frame_);
    button->setText(QString::fromStdString(title));
    button->setProperty(data_property, QString::fromStdString(data));
    button->setFocusPolicy(Qt::NoFocus);
    adopt(button, width);
    lay_out();
    button->show();
    // A new button is always appended, so its index is the last one.
    return count() - 1;
}

void Toolbar::clear()
{
    // Deleted later: the program may clear the bar from the click handler of one of its buttons.
    for (const auto& button : buttons_) {
        if (button) {
            button->hide();
            button->deleteLater();
        }
    }
    // Designed buttons are deleted along with inserted ones, and indices restart at 0.
    buttons_.clear();
    sizes_.clear();
}

QAbstractButton* Toolbar::button(int index) const
{
    // A QPointer reads null once its button is deleted, so such an index also gives null.
    return index >= 0 && index < count() ? buttons_[static_cast<std::size_t>(index)].data()
                                         : nullptr;
}

void Toolbar::set_width(int index, int width)
{
    if (button(index)) {
        sizes_[static_cast<std::size_t>(index)] = width;
        lay_out();
    }
}

std::string Toolbar::data(int index) const
{
    const QAbstractButton* target = button(index);
    return target ? target->property(data_property).toString().toStdString() : std::string();
}

void Toolbar::set_selected(int index, bool selected)
{
    if (QAbstractButton* target = button(index)) {
        target->setChecked(selected);
    }
}

int Toolbar::selected() const
{
    for (int index = 0; index < count(); ++index) {
        // The lowest checked index is returned; set_selected leaves other buttons as they are, so
        // more than one may be checked at once.
        if (button(index) && button(index)->isChecked()) {
            return index;
        }
    }
    return -1;
}

void Toolbar::lay_out()
{
    const QVariant spacing_property = frame_->property("spacing");
    const int spacing = spacing_property.isValid() ? spacing_property.toInt() : 6;
    const QVariant height_property = frame_->property("buttonHeight");
    const bool column = vertical();
    int along = 0;
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        QAbstractButton* target = buttons_[index];
        // A deleted button keeps its slot in both vectors but takes no room along the bar.
        if (!target) {
            continue;
        }
        const int size = sizes_[index];
        // In a row with spacing 6 and sizes 50 and 70, the buttons start at x 0 and 56, and a
        // third would start at 132.
        if (column) {
            const int height = height_property.isValid() ? height_property.toInt() : size;
            target->setGeometry(0, along, frame_->width(), height);
            along += height + spacing;
        } else {
            const int height =
                height_property.isValid() ? height_property.toInt() : frame_->height();
            target->setGeometry(along, 0, size, height);
            along += size + spacing;
        }
    }
}
