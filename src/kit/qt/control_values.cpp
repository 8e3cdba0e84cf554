/*
 * Reads and writes a widget's single value by trying known Qt widget classes in turn with
 * qobject_cast and acting on the first that matches. A widget of none of the listed kinds is left
 * unchanged by the setters. When read, it gives an empty string, its "checked" property, or 0.
 * QAbstractButton covers every button kind, and checked() reads the same dynamic property that
 * set_checked() writes.
 */
#include "kit/qt/control_values.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStyle>
#include <QTextEdit>
#include <QVariant>
#include <algorithm>

namespace control_values {

std::string text(const QWidget* widget)
{
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        text = label->text();
    } else if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text();
    } else if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        text = edit->text();
    } else if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        text = plain->toPlainText();
    } else if (auto* rich = qobject_cast<const QTextEdit*>(widget)) {
        text = rich->toPlainText();
    } else if (auto* group = qobject_cast<const QGroupBox*>(widget)) {
        text = group->title();
    } else if (auto* combo = qobject_cast<const QComboBox*>(widget)) {
        // Only reading handles combo boxes; set_text leaves a combo box unchanged.
        text = combo->currentText();
    }
    // Unmatched widgets give an empty string.
    return text.toStdString();
}

void set_text(QWidget* widget, const std::string& value)
{
    const QString text = QString::fromStdString(value);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->setPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
        rich->setPlainText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    }
}

void set_password_mode(QWidget* widget, bool masked)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Widgets other than single-line edits ignore the call.
        edit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    }
}

bool checked(const QWidget* widget)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->isChecked();
    }
    // An unset property converts to false.
    return widget->property("checked").toBool();
}

void set_checked(QWidget* widget, bool checked)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // A button that is not checkable ignores setChecked, so it is made checkable first.
        button->setCheckable(true);
        button->setChecked(checked);
        return;
    }
    widget->setProperty("checked", checked);
    // A dynamic property takes effect in the style sheet only after the style is applied again.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

int position(const QWidget* widget)
{
    if (auto* bar = qobject_cast<const QProgressBar*>(widget)) {
        return bar->value();
    }
    if (auto* slider = qobject_cast<const QAbstractSlider*>(widget)) {
        return slider->value();
    }
    // Widgets other than progress bars and sliders report 0.
    return 0;
}

void set_position(QWidget* widget, int position)
{
    if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
        // The value is clamped so an out-of-range request still moves the bar to the nearest end:
        // with range 0 to 100, 150 shows as 100 and -5 as 0.
        bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
        // The slider bounds the value to its own range.
        slider->setValue(position);
    }
}

void set_maximum(QWidget* widget, int maximum)
{
    // With minimum 0, a maximum of 0 becomes 1, so the bar shows 0 of 1.
    if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
        // An empty range would show Qt's busy indicator; an empty task shows an empty bar.
        bar->setMaximum(std::max(maximum, bar->minimum() + 1));
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
        // A slider takes the maximum as given.
        slider->setMaximum(maximum);
    }
}

} // namespace control_values
