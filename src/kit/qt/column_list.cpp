#include "kit/qt/column_list.h"

#include "kit/qt/column_list_delegate.h"
#include "kit/qt/control_style.h"
#include "kit/qt/lazy_picture_icon.h"

#include <QHeaderView>
#include <QTreeWidget>

ColumnList* ColumnList::of(QTreeWidget* tree)
{
    if (auto* list = tree->findChild<ColumnList*>(QString(), Qt::FindDirectChildrenOnly)) {
        return list;
    }
    return new ColumnList(tree);
}

ColumnList::ColumnList(QTreeWidget* tree)
    : QObject(tree), tree_(tree), delegate_(new ColumnListDelegate(this))
{
    tree_->setItemDelegate(delegate_);
    tree_->setRootIsDecorated(false);
    tree_->setUniformRowHeights(false);
}

// The program's columns replace any the window definition made.
void ColumnList::insert_column(const std::string& title, int width, int icon_size)
{
    const int column = columns_++;
    tree_->setColumnCount(columns_);
    delegate_->set_icon_size(column, icon_size);
    if (icon_size > tree_->iconSize().height()) {
        tree_->setIconSize(QSize(icon_size, icon_size));
    }
    set_column(column, title, width);
}

void ColumnList::set_column(int column, const std::string& title, int width)
{
    if (column < 0 || column >= columns_) {
        return;
    }
    tree_->headerItem()->setText(column, QString::fromStdString(title));
    tree_->setColumnHidden(column, width <= 0);
    if (width > 0) {
        tree_->setColumnWidth(column, width);
    }
}

void ColumnList::enable_checks(const QRect& box, const std::string& skin)
{
    delegate_->set_check_box(box);
    // The check skin styles the list's check indicators (QTreeView::indicator).
    control_style::append_skin(tree_, skin);
    tree_->viewport()->update();
}

int ColumnList::insert_row(const std::vector<std::string>& texts, int height)
{
    auto* row = new QTreeWidgetItem(tree_);
    if (height > 0) {
        row->setSizeHint(0, QSize(0, height));
    }
    for (std::size_t column = 0; column < texts.size(); ++column) {
        row->setText(static_cast<int>(column), QString::fromStdString(texts[column]));
    }
    // A new row is always the last one; looking it up would scan every row.
    return tree_->topLevelItemCount() - 1;
}

QTreeWidgetItem* ColumnList::item(int row, int column) const
{
    if (column < 0 || column >= std::max(columns_, tree_->columnCount())) {
        return nullptr;
    }
    return tree_->topLevelItem(row);
}

std::string ColumnList::text(int row, int column) const
{
    const QTreeWidgetItem* cell = item(row, column);
    return cell ? cell->text(column).toStdString() : std::string();
}

void ColumnList::set_text(int row, int column, const std::string& text)
{
    if (QTreeWidgetItem* cell = item(row, column)) {
        cell->setText(column, QString::fromStdString(text));
    }
}

std::string ColumnList::picture(int row, int column) const
{
    const QTreeWidgetItem* cell = item(row, column);
    return cell ? cell->data(column, ColumnListDelegate::picture_role).toByteArray().toStdString()
                : std::string();
}

void ColumnList::set_picture(int row, int column, const std::string& bytes)
{
    if (QTreeWidgetItem* cell = item(row, column)) {
        cell->setData(column, ColumnListDelegate::picture_role,
                      QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        cell->setIcon(column, lazy_picture_icon(bytes));
    }
}

void ColumnList::set_color(int row, int column, Argb color)
{
    if (QTreeWidgetItem* cell = item(row, column)) {
        cell->setForeground(column, to_qcolor(color));
    }
}

bool ColumnList::checked(int row) const
{
    const QTreeWidgetItem* cell = item(row, 0);
    return cell && cell->data(0, ColumnListDelegate::check_role).toBool();
}

void ColumnList::set_checked(int row, bool checked)
{
    if (QTreeWidgetItem* cell = item(row, 0)) {
        cell->setData(0, ColumnListDelegate::check_role, checked);
    }
}
