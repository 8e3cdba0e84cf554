#pragma once

#include "kit/control_view.h"

#include <functional>
#include <string>

// The typed views of the simple controls. Only the user's actions fire selection and value
// events, never changes made by program.

class LabelView : public virtual ControlView
{
public:
    virtual std::string text() const = 0;
    virtual void set_text(const std::string& text) = 0;
    virtual void set_text_color(Argb color) = 0;
    virtual void set_background_color(Argb color) = 0;
};

// Single- and multi-line edit boxes.
class EditBoxView : public virtual ControlView
{
public:
    virtual std::string text() const = 0;
    virtual void set_text(const std::string& text) = 0;
    virtual void set_text_color(Argb color) = 0;
    virtual void set_password_mode(bool masked) = 0;
};

// Buttons and image buttons: a title, a pressed state and an icon.
class ButtonView : public virtual ControlView
{
public:
    virtual std::string text() const = 0;
    virtual void set_text(const std::string& text) = 0;
    virtual void set_text_color(Argb color) = 0;
    virtual bool checked() const = 0;
    virtual void set_checked(bool checked) = 0;
    virtual std::string picture() const = 0;
    virtual void set_picture(const std::string& bytes) = 0;
};

// A picture box shows its picture scaled into it; an animated picture plays while its animation
// runs. Its pressed state shows as its "checked" look.
class PictureView : public virtual ControlView
{
public:
    virtual std::string picture() const = 0;
    virtual void set_picture(const std::string& bytes) = 0;
    virtual void set_animation_running(bool running) = 0;
    virtual bool checked() const = 0;
    virtual void set_checked(bool checked) = 0;
    virtual void set_background_color(Argb color) = 0;
};

// A group box: a title and an icon.
class GroupBoxView : public virtual ControlView
{
public:
    virtual std::string text() const = 0;
    virtual void set_text(const std::string& text) = 0;
    virtual void set_text_color(Argb color) = 0;
    virtual std::string picture() const = 0;
    virtual void set_picture(const std::string& bytes) = 0;
};

// Setting the position never counts as a user move.
class ProgressBarView : public virtual ControlView
{
public:
    virtual int position() const = 0;
    virtual void set_position(int position) = 0;
    virtual void set_maximum(int maximum) = 0;
};

class SliderView : public virtual ControlView
{
public:
    virtual int position() const = 0;
    virtual void set_position(int position) = 0;
    virtual void set_maximum(int maximum) = 0;
    virtual void on_value_changed(std::function<void(int value)> handler) = 0;
};

// Items carry a text and a data text; the text is the current item's. Setting the index by
// program fires no selection event.
class ComboBoxView : public virtual ControlView
{
public:
    virtual std::string text() const = 0;
    virtual int current_index() const = 0;
    virtual void set_current_index(int index) = 0;
    virtual void insert_item(const std::string& text, const std::string& data,
                             int item_height = 0) = 0;
    virtual int item_count() const = 0;
    virtual std::string item_data(int index) const = 0;
    virtual void show_popup() = 0;
    virtual void on_selection_changed(std::function<void(int index)> handler) = 0;
};

// Setting the page by program fires no selection event.
class TabsView : public virtual ControlView
{
public:
    virtual int current_page() const = 0;
    virtual void set_current_page(int page) = 0;
    virtual void set_page_text_color(int page, Argb color) = 0;
    virtual void on_selection_changed(std::function<void(int page)> handler) = 0;
};

// A window as a control: the picture it shows stretched over its area.
class WindowView : public virtual ControlView
{
public:
    virtual std::string picture() const = 0;
    virtual void set_picture(const std::string& bytes) = 0;
};
