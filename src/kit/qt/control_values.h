#pragma once

#include <string>

class QWidget;

// The one value each kind of control holds: its text, its pressed state, its position.
namespace control_values {

// Labels, buttons, group box titles, edit boxes (single and multi-line), combo box current text.
std::string text(const QWidget* widget);
void set_text(QWidget* widget, const std::string& text);
void set_password_mode(QWidget* widget, bool masked);

// Buttons are made checkable on first use; other controls keep the state as their dynamic
// property "checked", which their skin can style with [checked="true"].
bool checked(const QWidget* widget);
void set_checked(QWidget* widget, bool checked);

// Progress bars and sliders.
int position(const QWidget* widget);
void set_position(QWidget* widget, int position);
void set_maximum(QWidget* widget, int maximum);

} // namespace control_values
