#pragma once

#include "kit/window_kit.h"

#include <QObject>
#include <QRect>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class ColumnListDelegate;

// The columns and rows of a column list (a tree widget in the window definition, used as a flat
// table). Columns are made by the program; a column of width 0 is hidden but keeps its cells.
// Each column shows its pictures at its own size; each row has its own height and, when row
// checks are on, a check box drawn in its first cell.
class ColumnList : public QObject
{
    Q_OBJECT

public:
    // The column list of a tree widget, attached at first use.
    static ColumnList* of(QTreeWidget* tree);

    void insert_column(const std::string& title, int width, int icon_size);
    void set_column(int column, const std::string& title, int width);
    void enable_checks(const QRect& box, const std::string& skin);

    int insert_row(const std::vector<std::string>& texts, int height);
    std::string text(int row, int column) const;
    void set_text(int row, int column, const std::string& text);
    std::string picture(int row, int column) const;
    void set_picture(int row, int column, const std::string& bytes);
    void set_color(int row, int column, Argb color);
    bool checked(int row) const;
    void set_checked(int row, bool checked);

private:
    explicit ColumnList(QTreeWidget* tree);
    QTreeWidgetItem* item(int row, int column) const;

    QTreeWidget* tree_;
    ColumnListDelegate* delegate_;
    int columns_ = 0;
};
