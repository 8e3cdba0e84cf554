/*
 * Decides an input's text on a focus change: the hint clears when the input gains focus and
 * returns when it is left empty.
 */
#include "videosite/input_hint.h"

std::optional<HintedText> text_after_focus(bool gained, const std::string& text,
                                           const std::string& hint)
{
    if (gained && text == hint)
        return HintedText{"", false};
    if (!gained && text.empty())
        return HintedText{hint, true};
    return std::nullopt;
}
