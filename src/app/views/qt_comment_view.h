#pragma once

#include "app/views/qt_lookup_view.h"
#include "videosite/comment_view.h"

#include <QPointer>

class ColumnList;
class CommentListModel;
class QGroupBox;
class QLabel;

namespace Ui {
class VideoSitePage;
}

// The bullet-comment page on the controls of its uic form (Ui::VideoSitePage): the address input
// "编辑框_弹幕解析_地址" and its button "按钮_弹幕解析_解析", the title "标签_弹幕解析_标题", the
// count frame "分组框_弹幕数量" around the list "列表框_弹幕解析" (columns "视频时间", "弹幕内容"
// and "发送时间"), and the buttons "按钮_弹幕解析_保存" and "按钮_弹幕解析_打开目录"; its tips are
// the main window's. Once the window is closed its calls do nothing.
class QtCommentView : public QtLookupView<CommentView>
{
public:
    QtCommentView(const Ui::VideoSitePage& form, Tips& tips);

    void show_title(const std::string& title) override;
    void show_count(const std::string& text) override;
    void show_comments(std::vector<Comment> comments) override;
    void show_count_note(const std::string& text) override;
    void on_count_hover(std::function<void()> handler) override;

protected:
    // The address input's events, and the mouse entering the count frame.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLabel> title_;
    QPointer<QGroupBox> count_frame_;
    QPointer<ColumnList> list_;
    // The list's rows: the comments' records.
    QPointer<CommentListModel> comments_;
    std::function<void()> count_hover_;
};
