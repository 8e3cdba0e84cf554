#pragma once

#include <QStyledItemDelegate>

class IconList;

// Draws a tile of an icon list from its cells: the item's own background (selection and hover),
// then each cell of the layout in its rectangle.
class IconListDelegate : public QStyledItemDelegate
{
public:
    explicit IconListDelegate(IconList* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    IconList* list_;
};
