#pragma once

#include <functional>
#include <string>

// What the pages that look a video up and save what they found (the cover and bullet-comment
// pages) show alike: the address input with its grey hint and the parse button, the save and
// open-folder buttons, the tips and the file manager that shows a saved file.
class VideoLookupView
{
public:
    virtual ~VideoLookupView() = default;

    // Shows `text` in the address input: grey when it is the hint, black when it is the user's.
    virtual void show_input(const std::string& text, bool hint) = 0;
    // The parse button is enabled or not.
    virtual void enable_parse(bool enabled) = 0;
    // The transient success or failure notification.
    virtual void show_tip(bool success, const std::string& text) = 0;
    // Shows `path` selected in the file manager; when that fails the failure tip "文件夹打开失败"
    // follows.
    virtual void show_in_folder(const std::string& path) = 0;

    // The user asked for a lookup of `input`: the parse button, or Enter released in the input
    // while the button is enabled.
    virtual void on_parse(std::function<void(const std::string& input)> handler) = 0;
    // The address input gained or lost the focus; `text` is what it holds then.
    virtual void
    on_input_focus(std::function<void(bool gained, const std::string& text)> handler) = 0;
    virtual void on_save(std::function<void()> handler) = 0;
    virtual void on_open_folder(std::function<void()> handler) = 0;
};

// Shows the grey hint of the inputs that take a video in the view's address input while it is
// empty and unfocused: gaining the focus removes the hint, losing it with nothing typed puts it
// back.
void show_video_input_hint(VideoLookupView& view);
