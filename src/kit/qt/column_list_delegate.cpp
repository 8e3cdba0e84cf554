/*
 * The delegate adds two things to standard cell drawing: a per-column picture size, applied when
 * the style option is built, and a check box at a fixed offset in column 0, painted over the cell
 * and toggled by a left click through the model's check_role.
 */
#include "kit/qt/column_list_delegate.h"

#include "kit/qt/column_list_model.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

void ColumnListDelegate::set_icon_size(int column, int size)
{
    if (column >= static_cast<int>(icon_sizes_.size())) {
        // Columns in between get 0, which keeps the style's own decoration size.
        icon_sizes_.resize(static_cast<std::size_t>(column) + 1, 0);
    }
    icon_sizes_[static_cast<std::size_t>(column)] = size;
}

void ColumnListDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const auto column = static_cast<std::size_t>(index.column());
    if (column < icon_sizes_.size() && icon_sizes_[column] > 0) {
        option->decorationSize = QSize(icon_sizes_[column], icon_sizes_[column]);
    }
}

bool ColumnListDelegate::has_check(const QModelIndex& index) const
{
    return !check_box_.isNull() && index.column() == 0;
}

QRect ColumnListDelegate::check_rect(const QStyleOptionViewItem& option) const
{
    // A box at (4, 6) in a cell whose top-left corner is (0, 40) lands at (4, 46).
    return check_box_.translated(option.rect.topLeft());
}

void ColumnListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    if (!has_check(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell's own content starts right of the check box.
    QStyleOptionViewItem content = option;
    // QRect::right() is left + width - 1: a box at x 4 and 16 wide has right 19, so the content
    // starts 23 px into the cell.
    content.rect.setLeft(option.rect.left() + check_box_.right() + 4);
    QStyledItemDelegate::paint(painter, content, index);

    QStyleOptionViewItem box = option;
    box.rect = check_rect(option);
    // The box never shows the cell's focus frame.
    box.state &= ~QStyle::State_HasFocus;
    box.state |=
        index.data(ColumnListModel::check_role).toBool() ? QStyle::State_On : QStyle::State_Off;
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, view);
}

bool ColumnListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (has_check(index) && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left-button release inside the box toggles it; returning true keeps the base
        // class from handling that release.
        if (mouse->button() == Qt::LeftButton &&
            check_rect(option).contains(mouse->position().toPoint())) {
            model->setData(index, !index.data(ColumnListModel::check_role).toBool(),
                           ColumnListModel::check_role);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
