#pragma once

#include "kit/qt/row_list_widget.h"

#include <QRect>
#include <QTreeView>
#include <string>
#include <vector>

class ColumnListDelegate;
class ColumnListModel;

// A column list: the view the window kit makes for each tree widget of the window definitions,
// used as a flat table over a model of its own, or over a page's own model of its records set in
// its place (the current row, scrolling and the row count then follow that model). Columns are made
// by the program; a column of width 0 is hidden but keeps its cells. Each column shows its pictures
// at its own size; each row has its own height and, when row checks are on, a check box drawn in
// its first cell.
class ColumnList : public QTreeView, public RowListWidget
{
    Q_OBJECT

public:
    explicit ColumnList(QWidget* parent);

    void insert_column(const std::string& title, int width, int icon_size);
    void set_column(int column, const std::string& title, int width);
    void enable_checks(const QRect& box, const std::string& skin);

    int add_rows(std::vector<ListRow> rows) override;
    void delete_row(int row) override;
    void clear_rows() override;
    int row_count() const override;
    int current_row() const override;
    void set_current_row(int row) override;
    void scroll_to_row(int row) override;

    std::string text(int row, int column) const override;
    void set_text(int row, int column, const std::string& text) override;
    std::string picture(int row, int column) const override;
    void set_picture(int row, int column, const std::string& bytes) override;
    void set_color(int row, int column, Argb color) override;
    bool checked(int row) const;
    void set_checked(int row, bool checked);

private:
    ColumnListModel* model_;
    ColumnListDelegate* delegate_;
    int columns_ = 0;
};
