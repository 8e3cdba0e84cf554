#pragma once

#include "videosite/comment_list.h"

#include <QAbstractTableModel>
#include <vector>

// The bullet comments of the comment page as the rows of its list, over their records: the
// moment in the video, the text in its own colour and the sending time, each row 32 pixels high.
// A new list replaces the whole model at once.
class CommentListModel : public QAbstractTableModel
{
public:
    enum Column { Moment, Text, Sent, ColumnCount };

    explicit CommentListModel(QObject* parent);

    void show(std::vector<Comment> comments);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Comment> comments_;
};
