#pragma once

#include "home/carousel.h"
#include "home/home_content.h"
#include "home/home_view.h"
#include "services/main_page.h"

#include <functional>
#include <vector>

class TabsView;
class Tips;
class UiKit;

// Page 0 of the main window: the picture carousel with its title bar and switch buttons, turned
// every five seconds while the page shows, and the picture-text list below it. Clicking a
// picture or an entry opens its address; one that cannot be opened gets a failure tip. The
// "快速开始" entries open the pages they describe. The page shows all this through its HomeView;
// the carousel's timer is a timer of the main window.
class HomePage
{
public:
    HomePage(HomeView& view, UiKit& kit, Tips& tips, std::vector<HomeItem> carousel_items,
             std::vector<HomeItem> picture_text_items);

    // Puts both lists on screen and starts the carousel timer; called once by the main window.
    void show();

    // Called with the page a "快速开始" entry stands for when its picture, title or note is
    // clicked.
    void on_quick_start(std::function<void(MainPage)> open_page);

    int carousel_index() const { return carousel_.index(); }

private:
    void show_carousel();
    void show_picture_text_list();
    void show_item();
    void turn();
    void select(int button);
    void start_timer();
    void open_link(const std::string& address);

    HomeView& view_;
    UiKit& kit_;
    TabsView& pages_;
    Tips& tips_;
    std::vector<HomeItem> carousel_items_;
    std::vector<HomeItem> picture_text_items_;
    Carousel carousel_;
};
