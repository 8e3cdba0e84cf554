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

    Application& app_;
    LabelView& status_;
    PictureView& version_picture_;
};
