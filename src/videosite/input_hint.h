#pragma once

#include "kit/kit_types.h"

#include <string>

class EditBoxView;

// The grey hint of every input that takes a video, and its colours.
inline constexpr const char* video_input_hint = "视频链接/AV号/BV号";
inline constexpr Argb hint_text_color = 0xFFC0C0C0;
inline constexpr Argb typed_text_color = 0xFF000000;

// Shows `hint` in `box` while it is empty and unfocused: gaining the focus removes the hint,
// losing it with nothing typed puts the hint back.
void watch_input_hint(EditBoxView& box, const char* hint);
// The same with the hint of the inputs that take a video.
void watch_video_input_hint(EditBoxView& box);

// Puts `text` into `box` as if typed (black, no hint).
void type_into(EditBoxView& box, const std::string& text);
