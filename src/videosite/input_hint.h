#pragma once

#include <optional>
#include <string>

// The grey hint of every input that takes a video.
inline constexpr const char* video_input_hint = "视频链接/AV号/BV号";

// What an input with a grey hint shows: `text`, in the hint's grey when `hint`, else in black.
struct HintedText
{
    std::string text;
    bool hint = false;

    bool operator==(const HintedText&) const = default;
};

// What an input showing `hint` while it is empty and unfocused shows once it gained or lost the
// focus holding `text`: empty and black when it gained the focus showing the hint, the hint when
// it lost the focus empty; nothing changes otherwise.
std::optional<HintedText> text_after_focus(bool gained, const std::string& text,
                                           const std::string& hint);
