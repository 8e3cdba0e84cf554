#pragma once

#include "kit/window_kit.h"

#include <QObject>
#include <QSize>
#include <string>
#include <vector>

class QListWidget;
class QWidget;

// The rows of an icon list (a list widget in the window definition): each row is a widget of the
// list's row size holding one child per cell of the cell layout: labels for texts, pictures,
// colour blocks and data, flat push buttons and progress bars (0..100) wearing their skins.
// Data cells stay hidden. The view mode, wrapping and spacing come from the window definition.
class IconList : public QObject
{
    Q_OBJECT

public:
    // The icon list of a list widget, attached at first use.
    static IconList* of(QListWidget* list);

    // Applies to the rows inserted afterwards.
    void set_layout(std::vector<CellLayout> cells, QSize row_size);
    int insert_row(const std::vector<std::string>& texts);
    // Inserts the rows one by one and gives them their colours and pictures; returns the first
    // new row's index, -1 when none was added.
    int add_rows(const std::vector<ListRow>& rows);

    std::string text(int row, int cell) const;
    void set_text(int row, int cell, const std::string& text);
    std::string picture(int row, int cell) const;
    void set_picture(int row, int cell, const std::string& bytes);
    void set_color(int row, int cell, Argb color);
    void set_value(int row, int cell, int value);
    void set_checked(int row, int cell, bool checked);

signals:
    void cell_clicked(int row, int cell);

private:
    explicit IconList(QListWidget* list);
    QWidget* make_cell(QWidget* row_widget, const CellLayout& layout, int cell);
    QWidget* cell(int row, int cell) const;
    const CellLayout* layout_of(int cell) const;
    int row_of(const QWidget* row_widget) const;

    QListWidget* list_;
    std::vector<CellLayout> cells_;
    QSize row_size_;
};
