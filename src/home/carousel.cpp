/*
 * Keeps the carousel's 1-based item index and works out the switch bar's layout from the item
 * count alone.
 */
#include "home/carousel.h"

namespace {

constexpr int button_gap = 6;
constexpr int bar_padding = 25;
constexpr int title_bar_centre = 390;

} // namespace

Carousel::Carousel(int item_count)
    : item_count_(item_count > 0 ? item_count : 0), index_(item_count_ > 0 ? 1 : 0)
{}

Carousel::BarGeometry Carousel::bar_geometry() const
{
    BarGeometry geometry;
    if (item_count_ < 1)
        return geometry;
    geometry.visible = true;
    // Each item gets one button, with gaps between them plus padding. For example, 3 items give
    // 3·20 + 2·6 + 25 = 97 wide and a left edge of 390 − 48 = 342.
    geometry.width = item_count_ * button_width + (item_count_ - 1) * button_gap + bar_padding;
    geometry.left = title_bar_centre - geometry.width / 2;
    return geometry;
}

int Carousel::width_of_button(int button) const
{
    // index_ is 1-based and buttons are 0-based, so the selected button is index_ − 1.
    return button == index_ - 1 ? selected_button_width : button_width;
}

bool Carousel::tick(bool home_page_visible)
{
    if (!home_page_visible || item_count_ < 2)
        return false;
    // The index wraps after the last item: with 3 items, 3 goes to 1.
    index_ = index_ == item_count_ ? 1 : index_ + 1;
    return true;
}

bool Carousel::select(int button)
{
    if (button < 0 || button >= item_count_)
        return false;
    index_ = button + 1;
    return true;
}
