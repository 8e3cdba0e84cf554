#pragma once

#include <memory>

class Application;
class CommentPage;
class CoverPage;
class DbusNotifications;
class DownloadList;
class DownloadTaskJournal;
class HistoryList;
class HomePage;
class MenuCommands;
class MusicList;
class MusicPage;
class PersonalPage;
class PreviewPlayer;
class QtCommentView;
class QtCoverView;
class QtHomeView;
class QtMusicView;
class QtVideoParseView;
class QtVideoSearchView;
class QtWallpaperView;
class SearchPage;
class TabsView;
class ToolbarView;
class VideoParsePage;
class VideoSiteTabs;
class WallpaperPage;

// The main window "Tarnel": applies its skins, creates its pages with the services each one uses
// (each page sets up its own lists and pop-up menu), and switches the five pages from the
// navigation bar.
class MainWindow
{
public:
    explicit MainWindow(Application& app);
    ~MainWindow();

    void open();

    void navigate(int page);

    MenuCommands& menu_commands() { return *menu_commands_; }
    VideoSiteTabs& video_site_tabs() { return *video_site_tabs_; }
    HomePage* home_page() { return home_page_.get(); }
    CommentPage* comment_page() { return comment_page_.get(); }
    SearchPage* search_page() { return search_page_.get(); }
    VideoParsePage* video_parse_page() { return video_parse_page_.get(); }
    CoverPage* cover_page() { return cover_page_.get(); }
    MusicList* music_list() { return music_list_.get(); }
    MusicPage* music_page() { return music_page_.get(); }
    PreviewPlayer* preview_player() { return preview_player_.get(); }
    PersonalPage* personal_page() { return personal_page_.get(); }
    WallpaperPage* wallpaper_page() { return wallpaper_page_.get(); }
    // The download history; finished downloads are added to it.
    HistoryList* history_list() { return history_list_.get(); }
    // The download list; the music page adds its downloads to it.
    DownloadList* download_list() { return download_list_.get(); }
    // The file the download list's rows are kept in.
    DownloadTaskJournal* download_tasks() { return download_tasks_.get(); }

private:
    void apply_skins();
    void create_navigation();
    void create_pages();
    // Asked when the user closes the window: unfinished downloads ask first whether to quit.
    bool may_close();
    void close();

    Application& app_;
    TabsView& pages_;
    ToolbarView& navigation_;
    std::unique_ptr<MenuCommands> menu_commands_;
    std::unique_ptr<VideoSiteTabs> video_site_tabs_;
    std::unique_ptr<QtHomeView> home_view_;
    std::unique_ptr<HomePage> home_page_;
    std::unique_ptr<QtCommentView> comment_view_;
    std::unique_ptr<CommentPage> comment_page_;
    std::unique_ptr<QtVideoSearchView> video_search_view_;
    std::unique_ptr<SearchPage> search_page_;
    std::unique_ptr<QtVideoParseView> video_parse_view_;
    std::unique_ptr<VideoParsePage> video_parse_page_;
    std::unique_ptr<QtCoverView> cover_view_;
    std::unique_ptr<CoverPage> cover_page_;
    std::unique_ptr<PersonalPage> personal_page_;
    std::unique_ptr<QtWallpaperView> wallpaper_view_;
    std::unique_ptr<WallpaperPage> wallpaper_page_;
    std::unique_ptr<HistoryList> history_list_;
    // Outlive the list, which writes to them.
    std::unique_ptr<DownloadTaskJournal> download_tasks_;
    std::unique_ptr<DbusNotifications> notifications_;
    std::unique_ptr<DownloadList> download_list_;
    std::unique_ptr<MusicList> music_list_;
    std::unique_ptr<PreviewPlayer> preview_player_;
    std::unique_ptr<QtMusicView> music_view_;
    std::unique_ptr<MusicPage> music_page_;
};
