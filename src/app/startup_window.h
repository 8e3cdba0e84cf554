#pragma once

class Application;
class LabelView;
class PictureView;

// The small start-up window "Initialize": it lays out the working directories, shows the version
// picture, then, half a second after it opened, runs the start-up stages (home content and
// resource update) with their status texts and hands over to the main window.
class StartupWindow
{
public:
    explicit StartupWindow(Application& app);

    void open();

private:
    void run_stages();
    void animate_dots();
    // The one pumped wait of the start-up: the stages run on the window thread, and between their
    // steps the window handles its events (for `wait_ms` more when given).
    void let_window_answer(int wait_ms = 0);

    Application& app_;
    LabelView& status_;
    PictureView& version_picture_;
};
