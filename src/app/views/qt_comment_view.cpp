#include "app/views/qt_comment_view.h"

#include "kit/qt/column_list.h"
#include "kit/qt/tip_box.h"
#include "ui_VideoSitePage.h"

#include <QEvent>

namespace {

constexpr int comment_row_height = 32;
constexpr int text_column = 1;

// The note over the count frame: 135 × 24, for three seconds, black on light grey.
constexpr int note_width = 135;
constexpr int note_height = 24;
constexpr int note_ms = 3000;
constexpr Argb note_background = 0xFFD3D3D3;
constexpr Argb note_text = 0xFF000000;

// The list row of a comment: its moment, its text in its colour and its sending time. The texts
// are moved in one by one, since a braced list would copy each once more.
ListRow comment_row(Comment& comment)
{
    ListRow row;
    row.cells.reserve(3);
    row.cells.push_back(std::move(comment.moment));
    row.cells.push_back(std::move(comment.text));
    row.cells.push_back(std::move(comment.sent));
    row.height = comment_row_height;
    row.colors.push_back({text_column, comment.color});
    return row;
}

} // namespace

QtCommentView::QtCommentView(const Ui::VideoSitePage& form, Tips& tips)
    : QtLookupView(form.编辑框_弹幕解析_地址, form.按钮_弹幕解析_解析, form.按钮_弹幕解析_保存,
                   form.按钮_弹幕解析_打开目录, tips),
      title_(form.标签_弹幕解析_标题), count_frame_(form.分组框_弹幕数量),
      comments_(form.列表框_弹幕解析)
{
    comments_->insert_column("视频时间", 60, 0);
    comments_->insert_column("弹幕内容", 560, 0);
    comments_->insert_column("发送时间", 130, 0);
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
    if (!comments_)
        return;
    std::vector<ListRow> rows;
    rows.reserve(comments.size());
    for (Comment& comment : comments)
        rows.push_back(comment_row(comment));
    comments_->setUpdatesEnabled(false);
    comments_->clear_rows();
    comments_->add_rows(std::move(rows));
    comments_->setUpdatesEnabled(true);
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
    if (watched == count_frame_ && event->type() == QEvent::Enter && count_hover_)
        count_hover_();
    return QtLookupView::eventFilter(watched, event);
}
