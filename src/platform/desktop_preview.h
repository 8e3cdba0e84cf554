#pragma once

#include <memory>
#include <string>

// The live preview of a wallpaper behind the desktop icons, as if it were already the
// wallpaper: on X11 a window of type _NET_WM_WINDOW_TYPE_DESKTOP covering one monitor, showing the
// picture scaled to fill it (the X server draws it as the window's background, so it needs no
// event handling). An object holds at most one preview. Use it on one thread.
class DesktopPreview
{
public:
    DesktopPreview();
    ~DesktopPreview();
    DesktopPreview(const DesktopPreview&) = delete;
    DesktopPreview& operator=(const DesktopPreview&) = delete;

    // Whether this session has an X11 desktop layer: not a Wayland session, and the X display
    // answers.
    static bool available();

    // Closes the open preview, then opens one of `picture` (the bytes of a picture file; black
    // when they do not decode) over the monitor that holds the screen point (x, y). False when
    // there is no X11 desktop layer.
    bool open(const std::string& picture, int x, int y);
    void close();
    bool is_open() const;
    // The X11 id of the open preview's window; 0 when none is open.
    unsigned long window_id() const;

private:
    struct Shown;
    std::unique_ptr<Shown> shown_;
};
