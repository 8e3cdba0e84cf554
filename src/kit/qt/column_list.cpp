/*
 * A column list forwards its rows, cells and checks to its own table model and gives its delegate
 * the per-column icon sizes and the check box rectangle, keeping only a count of the program's
 * columns itself. insert_column adds a model column, then titles and sizes it through set_column.
 * The row count, current row and scrolling read the view's current model, so they follow a model
 * set in place of its own, while cell texts, pictures, colours and checks always go to its own
 * model.
 */
#include "kit/qt/column_list.h"

#include "kit/qt/column_list_delegate.h"
#include "kit/qt/column_list_model.h"
#include "kit/qt/control_style.h"

#include <QHeaderView>

ColumnList::ColumnList(QWidget* parent)
    : QTreeView(parent), model_(new ColumnListModel(this)), delegate_(new ColumnListDelegate(this))
{
    setModel(model_);
    setItemDelegate(delegate_);
    setRootIsDecorated(false);
    // Rows may differ in height, each taken from the size hint of its first cell, so Qt must not
    // size every row like one sample row.
    setUniformRowHeights(false);
    // As a tree widget's: whole rows are selected and the header only shows the titles.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setSectionsClickable(false);
}

// The program's columns replace the single untitled one a list starts with.
void ColumnList::insert_column(const std::string& title, int width, int icon_size)
{
    const int column = columns_++;
    model_->add_column(QString());
    delegate_->set_icon_size(column, icon_size);
    // The view's icon size only grows, to the largest size a column asks for; the delegate then
    // gives each column its own size.
    if (icon_size > iconSize().height()) {
        setIconSize(QSize(icon_size, icon_size));
    }
    set_column(column, title, width);
}

void ColumnList::set_column(int column, const std::string& title, int width)
{
    if (column < 0 || column >= columns_) {
        return;
    }
    model_->set_title(column, QString::fromStdString(title));
    // A width of 0 or less hides the column without touching its stored width.
    setColumnHidden(column, width <= 0);
    if (width > 0) {
        setColumnWidth(column, width);
    }
}

void ColumnList::enable_checks(const QRect& box, const std::string& skin)
{
    // The box is placed relative to each first cell's top-left corner; a null rectangle leaves the
    // checks off.
    delegate_->set_check_box(box);
    // The check skin styles the list's check indicators (QTreeView::indicator).
    control_style::append_skin(this, skin);
    viewport()->update();
}

int ColumnList::add_rows(std::vector<ListRow> rows)
{
    return model_->append(std::move(rows));
}

void ColumnList::delete_row(int row)
{
    model_->remove(row);
}

void ColumnList::clear_rows()
{
    model_->clear();
}

int ColumnList::row_count() const
{
    return model()->rowCount();
}

int ColumnList::current_row() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

// As a tree widget's current item: the row becomes the only selected one; -1 clears both.
void ColumnList::set_current_row(int row)
{
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
}

void ColumnList::scroll_to_row(int row)
{
    const QModelIndex target = model()->index(row, 0);
    if (target.isValid()) {
        scrollTo(target);
    }
}

std::string ColumnList::text(int row, int column) const
{
    return model_->text(row, column);
}

void ColumnList::set_text(int row, int column, const std::string& text)
{
    model_->set_text(row, column, text);
}

std::string ColumnList::picture(int row, int column) const
{
    return model_->picture(row, column);
}

void ColumnList::set_picture(int row, int column, const std::string& bytes)
{
    model_->set_picture(row, column, bytes);
}

void ColumnList::set_color(int row, int column, Argb color)
{
    model_->set_color(row, column, color);
}

bool ColumnList::checked(int row) const
{
    return model_->checked(row);
}

void ColumnList::set_checked(int row, bool checked)
{
    model_->set_checked(row, checked);
}
