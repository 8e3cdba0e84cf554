#pragma once

#include <QRect>
#include <QStyledItemDelegate>
#include <vector>

// Draws the cells of a column list: pictures at their column's icon size, and the row check box
// at a fixed place in the first cell, which a click toggles. The check state is kept under
// the model's check_role, so Qt's own check box (Qt::CheckStateRole) is never drawn.
class ColumnListDelegate : public QStyledItemDelegate
{
public:
    explicit ColumnListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

    void set_icon_size(int column, int size);
    void set_check_box(const QRect& box) { check_box_ = box; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool has_check(const QModelIndex& index) const;
    QRect check_rect(const QStyleOptionViewItem& option) const;

    std::vector<int> icon_sizes_;
    QRect check_box_;
};
