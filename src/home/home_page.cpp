/*
 * Drives the home page through its view. show puts both lists on screen and wires the view's
 * events, Carousel holds which item shows, and the main window's timer calls turn. turn advances
 * only while tab page 0 is current. Clicks on pictures and entries go through open_link to the
 * shell, with a tip when opening fails.
 */
#include "home/home_page.h"

#include "kit/window_kit.h"
#include "platform/shell.h"
#include "services/tips.h"

namespace {

constexpr const char* main_window = "Tarnel";
constexpr const char* pages = "选择夹_页面";
constexpr const char* carousel_timer = "轮播时钟";

// The pages the "快速开始" entries open, in their order.
constexpr MainPage quick_start_pages[] = {MainPage::VideoSite, MainPage::Music, MainPage::Wallpaper,
                                          MainPage::Downloads};

} // namespace

HomePage::HomePage(HomeView& view, UiKit& kit, Tips& tips, std::vector<HomeItem> carousel_items,
                   std::vector<HomeItem> picture_text_items)
    : view_(view), kit_(kit), pages_(kit.tabs(pages)), tips_(tips),
      carousel_items_(std::move(carousel_items)),
      picture_text_items_(std::move(picture_text_items)),
      carousel_(static_cast<int>(carousel_items_.size()))
{}

void HomePage::show()
{
    show_carousel();
    show_picture_text_list();

    view_.on_switch_click([this](int button) { select(button); });
    view_.on_picture_hover([this](bool over) { view_.show_title_bar(over); });
    view_.on_picture_click([this] {
        // The carousel index is 1-based. The range check covers an empty carousel, whose index is
        // 0.
        const int index = carousel_.index();
        if (index >= 1 && index <= static_cast<int>(carousel_items_.size()))
            open_link(carousel_items_[index - 1].url);
    });
    view_.on_entry_click([this](int entry) {
        if (entry >= 0 && entry < static_cast<int>(picture_text_items_.size()))
            open_link(picture_text_items_[entry].url);
    });
}

void HomePage::on_quick_start(std::function<void(MainPage)> open_page)
{
    view_.on_quick_start_click([open_page](int entry) {
        // Entries map through quick_start_pages, and indexes outside 0 to 3 are ignored.
        if (entry >= 0 && entry < static_cast<int>(std::size(quick_start_pages)))
            open_page(quick_start_pages[entry]);
    });
}

void HomePage::show_carousel()
{
    const auto bar = carousel_.bar_geometry();
    view_.show_switch_bar(carousel_.item_count(), bar.left, bar.width, bar.visible);
    // Without items the bar is hidden, and no item or timer is shown.
    if (!bar.visible)
        return;
    show_item();
    // A single item is shown but never turned.
    if (carousel_.turns())
        start_timer();
}

void HomePage::show_picture_text_list()
{
    view_.show_entries(picture_text_items_);
}

void HomePage::show_item()
{
    const int index = carousel_.index();
    if (index < 1)
        return;
    view_.show_carousel_item(carousel_items_[index - 1]);
    for (int button = 0; button < carousel_.item_count(); ++button)
        view_.show_switch_button(button, button == index - 1, carousel_.width_of_button(button));
}
void HomePage::turn()
{
    // tick refuses while another tab is current, so nothing is redrawn behind a hidden page.
    if (carousel_.tick(pages_.current_page() == 0))
        show_item();
}

void HomePage::select(int button)
{
    if (!carousel_.select(button))
        return;
    show_item();
    // The chosen item stays for a whole period.
    if (carousel_.turns())
        start_timer();
}

void HomePage::start_timer()
{
    // The callback captures this, so the page must outlive the running timer.
    kit_.start_timer(main_window, carousel_timer, Carousel::turn_period_ms, [this] { turn(); });
}

void HomePage::open_link(const std::string& address)
{
    shell_open(address, tips_.tip_on_failure(link_open_failed_text));
}
