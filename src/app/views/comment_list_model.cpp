/*
 * Serves the comment list's rows from a vector of Comment records, which show replaces wholesale.
 * data maps each column to one text field, colours only the text column with the comment's own
 * colour and sets the row height through the first column's size hint.
 */
#include "app/views/comment_list_model.h"

#include "kit/qt/control_style.h"

#include <QSize>

namespace {

constexpr int row_height = 32;
const char* const column_titles[] = {"视频时间", "弹幕内容", "发送时间"};

// Any column past Text falls to the sending time. data checks the range first, so only Sent
// arrives here.
const std::string& text_of(const Comment& comment, int column)
{
    switch (column) {
    case CommentListModel::Moment:
        return comment.moment;
    case CommentListModel::Text:
        return comment.text;
    default:
        return comment.sent;
    }
}

} // namespace

CommentListModel::CommentListModel(QObject* parent) : QAbstractTableModel(parent) {}

void CommentListModel::show(std::vector<Comment> comments)
{
    // A full reset, not row inserts, so views drop every index into the old rows at once.
    beginResetModel();
    comments_ = std::move(comments);
    endResetModel();
}

int CommentListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(comments_.size());
}

int CommentListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CommentListModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    const int column = index.column();
    if (row < 0 || row >= rowCount() || column < 0 || column >= ColumnCount)
        return {};
    const Comment& comment = comments_[static_cast<std::size_t>(row)];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(text_of(comment, column));
    case Qt::ForegroundRole:
        return column == Text ? QVariant(to_qcolor(comment.color)) : QVariant();
    case Qt::SizeHintRole:
        // A size hint of width 0 and height 32 in one column is enough to set the row height; the
        // other columns give no hint.
        return column == Moment ? QVariant(QSize(0, row_height)) : QVariant();
    default:
        return {};
    }
}

QVariant CommentListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return QString::fromUtf8(column_titles[section]);
    // Vertical headers and other roles get the base class's defaults.
    return QAbstractTableModel::headerData(section, orientation, role);
}
