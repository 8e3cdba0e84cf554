#pragma once

#include "kit/control_view.h"

#include <functional>
#include <string>

// A toolbar: buttons placed left to right with their widths (top to bottom in a bar the window
// definition makes vertical), each with a title, text colour, data text, enabled and selected
// state. A click changes no selection; the handler does.
class ToolbarView : public virtual ControlView
{
public:
    virtual int insert_button(const std::string& title, int width,
                              const std::string& data = {}) = 0;
    virtual void delete_buttons() = 0;
    virtual int button_count() const = 0;
    virtual std::string button_title(int button) const = 0;
    virtual void set_button_width(int button, int width) = 0;
    virtual void set_button_text_color(int button, Argb color) = 0;
    virtual bool button_enabled(int button) const = 0;
    virtual void set_button_enabled(int button, bool enabled) = 0;
    virtual std::string button_data(int button) const = 0;
    virtual void set_button_selected(int button, bool selected) = 0;
    virtual int selected_button() const = 0; // the first selected
    virtual void on_button_click(std::function<void(int button)> handler) = 0;
};
