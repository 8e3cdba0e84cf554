#pragma once

class TabsView;
class UiKit;

// The tabs of the video-site page ("选择夹_Bilibili"): the open tab's title is blue, the others
// grey, whether the user switches tabs or a command does.
class VideoSiteTabs
{
public:
    // Colours the tabs and follows the user's switches from now on.
    explicit VideoSiteTabs(UiKit& kit);

    // Shows tab `tab` (0 personal, 1 video, 2 search, 3 cover, 4 comments).
    void show(int tab);

private:
    void colour(int old_tab, int new_tab);

    TabsView& tabs_;
    int current_ = 0;
};
