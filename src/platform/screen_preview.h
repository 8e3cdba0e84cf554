#pragma once

#include <memory>
#include <string>

class PreviewWindow;

// The preview of a wallpaper where the desktop has no layer the program can reach (Wayland): a
// full-screen window of the program's own, named "Preview", showing the picture scaled to fill
// the monitor; Esc or a click closes it. An object holds at most one. Use it on the
// user-interface thread.
class ScreenPreview
{
public:
    ScreenPreview();
    ~ScreenPreview();
    ScreenPreview(const ScreenPreview&) = delete;
    ScreenPreview& operator=(const ScreenPreview&) = delete;

    // Closes the open preview, then shows `picture` (the bytes of a picture file; black when they
    // do not decode) over the monitor that holds the screen point (x, y), or the primary one.
    void open(const std::string& picture, int x, int y);
    void close();
    // False once the user has closed it as well.
    bool is_open() const;

private:
    std::unique_ptr<PreviewWindow> window_;
};
