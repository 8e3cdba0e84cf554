#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

class Application;
class CommentPage;
class CoverPage;
class DownloadList;
class HistoryList;
class HomePage;
class SearchPage;
class VideoParsePage;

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
    CommentPage* comment_page() { return comment_page_.get(); }
    SearchPage* search_page() { return search_page_.get(); }
    VideoParsePage* video_parse_page() { return video_parse_page_.get(); }
    CoverPage* cover_page() { return cover_page_.get(); }
    // The download history; finished downloads are added to it.
    HistoryList* history_list() { return history_list_.get(); }
    // The download list; the music page adds its downloads to it.
    DownloadList* download_list() { return download_list_.get(); }

private:
    void apply_skins();
    void create_columns();
    void create_tile_layouts();
    void create_menus();
    void create_navigation();
    void colour_video_site_tabs(int old_page, int new_page);
    // Asked when the user closes the window: unfinished downloads ask first whether to quit.
    bool may_close();
    void close();

    Application& app_;
    std::unique_ptr<HomePage> home_page_;
    std::unique_ptr<CommentPage> comment_page_;
    std::unique_ptr<SearchPage> search_page_;
    std::unique_ptr<VideoParsePage> video_parse_page_;
    std::unique_ptr<CoverPage> cover_page_;
    std::unique_ptr<HistoryList> history_list_;
    std::unique_ptr<DownloadList> download_list_;
    std::map<std::pair<int, std::string>, std::function<void()>> menu_commands_;
    int video_site_page_ = 0;
};
