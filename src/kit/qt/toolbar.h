#pragma once

#include <QObject>
#include <QPointer>
#include <string>
#include <vector>

class QAbstractButton;
class QWidget;

// The buttons of a toolbar control (a plain frame in the window definition): checkable tool
// buttons placed in a row from the frame's corner, `spacing` pixels apart. The frame's dynamic
// properties choose the form: "spacing" (6 by default); "vertical" stacks the buttons top to
// bottom, as wide as the frame; "buttonHeight" fixes the height of every button (otherwise a
// row's buttons are as high as the frame and a column's are as high as their given size).
// A button's given size is its width in a row. Buttons placed in the window definition count
// as the first buttons, in the order of their place. A click reports the button and leaves the
// selection alone: the program selects.
class Toolbar : public QObject
{
    Q_OBJECT

public:
    // The toolbar of a frame, attached at first use.
    static Toolbar* of(QWidget* frame);

    int insert(const std::string& title, int width, const std::string& data);
    void clear();
    int count() const { return static_cast<int>(buttons_.size()); }
    QAbstractButton* button(int index) const;
    void set_width(int index, int width);
    std::string data(int index) const;
    void set_selected(int index, bool selected);
    int selected() const;

signals:
    void button_clicked(int index);

private:
    explicit Toolbar(QWidget* frame);
    void adopt(QAbstractButton* button, int size);
    void lay_out();
    bool vertical() const;

    QWidget* frame_;
    std::vector<QPointer<QAbstractButton>> buttons_;
    std::vector<int> sizes_; // each button's given size along the bar
};
