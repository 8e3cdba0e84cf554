/*
 * Keeps the video-site page's tab titles coloured so the open tab is blue and the other four grey.
 * The constructor hooks the user's switches and does the first colouring, show() handles switches
 * made by commands, and both update current_ so the next call knows which tab to grey.
 */
#include "videosite/video_site_tabs.h"

#include "kit/window_kit.h"

namespace {

constexpr const char* site_tabs = "选择夹_Bilibili";
constexpr int tab_count = 5;
constexpr Argb idle_color = 0xFF696969;
constexpr Argb active_color = 0xFF1E90FF;

} // namespace

VideoSiteTabs::VideoSiteTabs(UiKit& kit) : tabs_(kit.tabs(site_tabs))
{
    tabs_.on_selection_changed([this](int tab) {
        // Colours before current_ is updated, since colour() needs the tab being left.
        colour(current_, tab);
        current_ = tab;
    });
    current_ = tabs_.current_page();
    // Passing -1 makes colour() grey every tab first, as no tab has been coloured yet.
    colour(-1, current_);
}

void VideoSiteTabs::show(int tab)
{
    tabs_.set_current_page(tab);
    colour(current_, tab);
    current_ = tab;
}

void VideoSiteTabs::colour(int old_tab, int new_tab)
{
    if (old_tab < 0) {
        for (int tab = 0; tab < tab_count; ++tab)
            tabs_.set_page_text_color(tab, idle_color);
    } else {
        tabs_.set_page_text_color(old_tab, idle_color);
    }
    tabs_.set_page_text_color(new_tab, active_color);
}
