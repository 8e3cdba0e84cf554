/*
 * Fills the cover page's picture, description and labels from a CoverVideo; QtLookupView wires the
 * shared lookup controls.
 */
#include "app/views/qt_cover_view.h"

#include "kit/qt/picture_view.h"
#include "ui_VideoSitePage.h"

QtCoverView::QtCoverView(const Ui::VideoSitePage& form, Tips& tips)
    : QtLookupView(form.编辑框_封面解析_地址, form.按钮_封面解析_解析, form.按钮_封面解析_保存,
                   form.按钮_封面解析_打开目录, tips),
      cover_(form.图片_封面解析_封面), description_(form.编辑框_封面解析_视频描述),
      upload_time_(form.标签_封面解析_上传时间), title_(form.标签_封面解析_视频标题),
      avatar_(form.图片框_封面解析_作者头像), author_(form.标签_封面解析_作者昵称)
{}

void QtCoverView::show_video(const CoverVideo& video)
{
    // If any control is gone, nothing is written, so the page is never half filled.
    if (!cover_ || !description_ || !upload_time_ || !title_ || !avatar_ || !author_)
        return;
    picture_view::set(cover_, video.cover);
    description_->setPlainText(QString::fromStdString(video.description));
    upload_time_->setText(QString::fromStdString(video.upload_time));
    title_->setText(QString::fromStdString(video.title));
    picture_view::set(avatar_, video.avatar);
    author_->setText(QString::fromStdString(video.author));
}
