/*
 * Binds the comment page's own controls to a CommentView, on top of the address, parse, save and
 * folder handling of QtLookupView: the title label, the count frame's title, the comment model and
 * a tip note over the frame. The model is made a child of the list, which then uses it as its
 * model. The count frame's events reach eventFilter for the hover callback.
 */
#include "app/views/qt_comment_view.h"

#include "app/views/comment_list_model.h"
#include "kit/qt/column_list.h"
#include "kit/qt/tip_box.h"
#include "ui_VideoSitePage.h"

#include <QEvent>

namespace {

constexpr std::pair<int, int> column_widths[] = {
    {CommentListModel::Moment, 60}, {CommentListModel::Text, 560}, {CommentListModel::Sent, 130}};

// The note over the count frame: 135 × 24, for three seconds, black on light grey.
constexpr int note_width = 135;
constexpr int note_height = 24;
constexpr int note_ms = 3000;
constexpr Argb note_background = 0xFFD3D3D3;
constexpr Argb note_text = 0xFF000000;

} // namespace

// list_ is declared before comments_, so the list already exists when the model is parented to it.
QtCommentView::QtCommentView(const Ui::VideoSitePage& form, Tips& tips)
    : QtLookupView(form.编辑框_弹幕解析_地址, form.按钮_弹幕解析_解析, form.按钮_弹幕解析_保存,
                   form.按钮_弹幕解析_打开目录, tips),
      title_(form.标签_弹幕解析_标题), count_frame_(form.分组框_弹幕数量),
      list_(form.列表框_弹幕解析), comments_(new CommentListModel(list_))
{
    list_->setModel(comments_);
    for (const auto& [column, width] : column_widths)
        list_->setColumnWidth(column, width);
    count_frame_->installEventFilter(this);
}

void QtCommentView::show_title(const std::string& title)
{
    if (title_)
        title_->setText(QString::fromStdString(title));
}

void QtCommentView::show_count(const std::string& text)
{
    if (count_frame_)
        count_frame_->setTitle(QString::fromStdString(text));
}

void QtCommentView::show_comments(std::vector<Comment> comments)
{
    if (comments_)
        comments_->show(std::move(comments));
}

void QtCommentView::show_count_note(const std::string& text)
{
    if (count_frame_)
        tip_box::show(count_frame_,
                      TipBox{text, note_width, note_height, note_ms, note_background, note_text});
}

void QtCommentView::on_count_hover(std::function<void()> handler)
{
    count_hover_ = std::move(handler);
}

bool QtCommentView::eventFilter(QObject* watched, QEvent* event)
{
    // The handler runs each time the mouse enters the frame. Every event is then handed on, so the
    // address input's focus and Enter handling still work.
    if (watched == count_frame_ && event->type() == QEvent::Enter && count_hover_)
        count_hover_();
    return QtLookupView::eventFilter(watched, event);
}
