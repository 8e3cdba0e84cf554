#include "videosite/input_hint.h"

#include "kit/control_views.h"

void watch_input_hint(EditBoxView& box, const char* hint)
{
    box.on_focus([&box, hint](bool gained) {
        if (gained && box.text() == hint) {
            box.set_text("");
            box.set_text_color(typed_text_color);
        } else if (!gained && box.text().empty()) {
            box.set_text(hint);
            box.set_text_color(hint_text_color);
        }
    });
}

void watch_video_input_hint(EditBoxView& box)
{
    watch_input_hint(box, video_input_hint);
}

void type_into(EditBoxView& box, const std::string& text)
{
    box.set_text(text);
    box.set_text_color(typed_text_color);
}
