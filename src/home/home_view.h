#pragma once

#include "home/home_content.h"

#include <functional>
#include <vector>

// What the home page shows: the carousel (its picture, the title bar over it and the switch bar
// with one button per item), the picture-text list and the "快速开始" entries, and what the user
// does there.
class HomeView
{
public:
    virtual ~HomeView() = default;

    // The switch bar with `buttons` buttons, `width` wide from `left` inside the picture; hidden
    // when not `shown`.
    virtual void show_switch_bar(int buttons, int left, int width, bool shown) = 0;
    // The carousel's item: its picture, and its title on the title bar in its colour.
    virtual void show_carousel_item(const HomeItem& item) = 0;
    // Whether switch button `button` is the chosen one, and its width.
    virtual void show_switch_button(int button, bool chosen, int width) = 0;
    virtual void show_title_bar(bool shown) = 0;
    // The picture-text list: each entry's picture above its title, in its colour.
    virtual void show_entries(const std::vector<HomeItem>& entries) = 0;

    virtual void on_switch_click(std::function<void(int button)> handler) = 0;
    // The mouse came over the carousel picture (true) or left it.
    virtual void on_picture_hover(std::function<void(bool over)> handler) = 0;
    virtual void on_picture_click(std::function<void()> handler) = 0;
    virtual void on_entry_click(std::function<void(int entry)> handler) = 0;
    // A "快速开始" entry (0 to 3) was clicked: its picture, its title or its note.
    virtual void on_quick_start_click(std::function<void(int entry)> handler) = 0;
};
