#include "videosite/video_site_tabs.h"

#include "kit/window_kit.h"

namespace {

constexpr const char* tabs = "选择夹_Bilibili";
constexpr int tab_count = 5;
constexpr Argb idle_color = 0xFF696969;
constexpr Argb active_color = 0xFF1E90FF;

} // namespace

VideoSiteTabs::VideoSiteTabs(UiKit& kit) : kit_(kit)
{
    kit_.on_selection_changed(tabs, [this](int tab) {
        colour(current_, tab);
        current_ = tab;
    });
    current_ = kit_.current_page(tabs);
    colour(-1, current_);
}

void VideoSiteTabs::show(int tab)
{
    kit_.set_current_page(tabs, tab);
    colour(current_, tab);
    current_ = tab;
}

void VideoSiteTabs::colour(int old_tab, int new_tab)
{
    if (old_tab < 0) {
        for (int tab = 0; tab < tab_count; ++tab)
            kit_.set_page_text_color(tabs, tab, idle_color);
    } else {
        kit_.set_page_text_color(tabs, old_tab, idle_color);
    }
    kit_.set_page_text_color(tabs, new_tab, active_color);
}
