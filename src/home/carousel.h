#pragma once

// The carousel's state and layout, free of any window: which item shows, how the row of switch
// buttons is sized and placed, and when the timer turns. The page applies the results to its
// controls.
class Carousel
{
public:
    static constexpr int button_width = 20;
    static constexpr int selected_button_width = 45;
    static constexpr int turn_period_ms = 5000;

    // Place of the switch bar, centred on the title bar.
    struct BarGeometry
    {
        bool visible = false;
        int width = 0;
        int left = 0;
    };

    explicit Carousel(int item_count);

    int item_count() const { return item_count_; }
    // The 1-based item on display; 0 when there are no items.
    int index() const { return index_; }

    // One button per item; hidden without items.
    BarGeometry bar_geometry() const;
    // The timer runs only when there is something to turn to.
    bool turns() const { return item_count_ >= 2; }
    // Width of switch button `button` (0-based): the selected one is wider.
    int width_of_button(int button) const;

    // A timer tick: advances, wrapping to the first item, only while the home page shows.
    // True when the item on display changed.
    bool tick(bool home_page_visible);
    // A click on switch button `button` (0-based) shows its item. True when the button exists.
    bool select(int button);

private:
    int item_count_;
    int index_;
};
