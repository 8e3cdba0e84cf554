#pragma once

#include "app/views/qt_lookup_view.h"
#include "videosite/cover_view.h"

#include <QPointer>

class QLabel;
class QPlainTextEdit;

namespace Ui {
class VideoSitePage;
}

// The cover page on the controls of its uic form (Ui::VideoSitePage): the address input
// "编辑框_封面解析_地址" and its button "按钮_封面解析_解析", the pictures "图片_封面解析_封面" and
// "图片框_封面解析_作者头像", the description "编辑框_封面解析_视频描述", the labels of the upload
// time, title and author, and the buttons "按钮_封面解析_保存" and "按钮_封面解析_打开目录".
class QtCoverView : public QtLookupView<CoverView>
{
public:
    QtCoverView(const Ui::VideoSitePage& form, Tips& tips);

    void show_video(const CoverVideo& video) override;

private:
    QPointer<QLabel> cover_;
    QPointer<QPlainTextEdit> description_;
    QPointer<QLabel> upload_time_;
    QPointer<QLabel> title_;
    QPointer<QLabel> avatar_;
    QPointer<QLabel> author_;
};
