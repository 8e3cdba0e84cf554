#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

class Application;
class HomePage;

// The main window "Tarnel": builds its skins, list columns, tile layouts and the four pop-up
// menus, switches its five pages from the navigation bar, colours the video-site tabs and runs
// every pop-up menu command through one dispatcher.
class MainWindow
{
public:
    explicit MainWindow(Application& app);
    ~MainWindow();

    void open();

    // Feature pages add the commands of their menus here, by menu number and item title.
    void add_menu_command(int menu, const std::string& title, std::function<void()> command);
    // Runs the command of the clicked item, found by the title read back from the menu.
    void dispatch_menu_command(int menu, int item);

    // Shows page `page` of the video-site tab, with the tab colours of a user's switch.
    void show_video_site_page(int page);
    void navigate(int page);

    HomePage* home_page() { return home_page_.get(); }

private:
    void apply_skins();
    void create_columns();
    void create_tile_layouts();
    void create_menus();
    void create_navigation();
    void colour_video_site_tabs(int old_page, int new_page);
    void close();

    Application& app_;
    std::unique_ptr<HomePage> home_page_;
    std::map<std::pair<int, std::string>, std::function<void()>> menu_commands_;
    int video_site_page_ = 0;
};
