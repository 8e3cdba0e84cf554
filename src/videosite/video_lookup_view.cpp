/*
 * Puts the grey video hint into the view's address input, then swaps hint and typed text on each
 * focus change.
 */
#include "videosite/video_lookup_view.h"

#include "videosite/input_hint.h"
#include "videosite/video_parse_page.h"

void show_video_input_hint(VideoLookupView& view)
{
    view.show_input(video_input_hint, true);
    view.on_input_focus([&view](bool gained, const std::string& text) {
        if (const auto shown = text_after_focus(gained, text, video_input_hint))
            view.show_input(shown->text, shown->hint);
    });
}
