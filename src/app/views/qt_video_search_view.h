#pragma once

#include "videosite/video_search_view.h"

#include <QObject>
#include <QPointer>

class IconList;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace Ui {
class VideoSitePage;
}

// The video search page on the controls of its uic form (Ui::VideoSitePage): the input
// "编辑框_视频搜索_关键字", the button "按钮_视频搜索_搜索", the tiles "列表框_视频搜索_结果", the
// page indicator "标签_页码显示", the page input "编辑框_视频搜索_跳转页码" with the button
// "按钮_视频搜索_跳转" and the progress bar "进度条_搜索进度". Once the window is closed its calls
// do nothing.
class QtVideoSearchView : public QObject, public VideoSearchView
{
public:
    explicit QtVideoSearchView(const Ui::VideoSitePage& form);

    void show_keyword(const std::string& text, bool hint) override;
    void enable_search(bool enabled) override;
    void enable_jump(bool enabled) override;
    void show_results(const std::vector<VideoSearchResult>& results,
                      const TileIcons& icons) override;
    void show_cover(int tile, const TilePicture& cover) override;
    void show_page_indicator(const std::string& text) override;
    void show_page_number(int page) override;
    void show_progress(int done, int total) override;

    void on_search(std::function<void(const std::string& keyword)> handler) override;
    void
    on_keyword_focus(std::function<void(bool gained, const std::string& text)> handler) override;
    void on_jump(std::function<void(const std::string& typed)> handler) override;
    void on_current_result(std::function<void(int tile)> handler) override;

protected:
    // The keyword input's focus changes and its Enter key (on release, as every key handler of
    // the program).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ask_search();

    QPointer<QLineEdit> keyword_;
    QPointer<QPushButton> search_button_;
    QPointer<IconList> results_;
    QPointer<QLabel> page_indicator_;
    QPointer<QLineEdit> page_input_;
    QPointer<QPushButton> jump_button_;
    QPointer<QProgressBar> progress_;
    std::function<void(const std::string&)> search_;
    std::function<void(bool, const std::string&)> keyword_focus_;
    std::function<void(const std::string&)> jump_;
    std::function<void(int)> current_result_;
};
