#pragma once

#include "kit/control_view.h"

#include <functional>
#include <string>
#include <vector>

// What column lists and icon lists have in common: rows of cells. The cells of a row are the
// columns of a column-list row or the cells of an icon-list tile. A cell's colour is the text
// colour of a text cell and the fill of a colour block. Setting the current row by program fires
// no selection event.
class RowListView : public virtual ControlView
{
public:
    // Appends many rows at once and returns the index of the first (-1 when none was added).
    virtual int add_rows(std::vector<ListRow> rows) = 0;
    // Appends a row with the given cell texts (a height of 0 keeps the list's default).
    virtual int insert_row(const std::vector<std::string>& cells = {}, int height = 0) = 0;
    virtual void delete_row(int row) = 0;
    virtual void clear_rows() = 0;
    virtual int row_count() const = 0;
    virtual int current_row() const = 0;
    virtual void set_current_row(int row) = 0;
    virtual void scroll_to_row(int row) = 0;

    virtual std::string cell_text(int row, int cell) const = 0;
    virtual void set_cell_text(int row, int cell, const std::string& text) = 0;
    virtual std::string cell_picture(int row, int cell) const = 0;
    virtual void set_cell_picture(int row, int cell, const std::string& bytes) = 0;
    // Sets the picture of cell `picture.cell`; one given with its prepared form is drawn from
    // that, so a worker can decode and scale a picture that arrives after its row. Lists that
    // keep no prepared pictures decode the bytes when the cell is first drawn.
    virtual void set_prepared_cell_picture(int row, const ListRow::CellPicture& picture)
    {
        set_cell_picture(row, picture.cell, picture.bytes);
    }
    virtual void set_cell_color(int row, int cell, Argb color) = 0;

    // The row chosen by the user.
    virtual void on_selection_changed(std::function<void(int row)> handler) = 0;
    // Right button: the row under the mouse is made current first; -1 on empty space.
    virtual void on_right_click(std::function<void(int row)> handler) = 0;
    virtual void on_row_click(std::function<void(int row)> handler) = 0;
    virtual void on_row_double_click(std::function<void(int row)> handler) = 0;
    // A click on a cell of a column list, or on a button cell of an icon list.
    virtual void on_cell_click(std::function<void(int row, int cell)> handler) = 0;
};

// A list of rows under titled columns. Width 0 hides a column, which still carries data;
// `icon_size` is the side of the pictures shown in that column.
class ColumnListView : public virtual RowListView
{
public:
    virtual void insert_column(const std::string& title, int width, int icon_size = 0) = 0;
    virtual void set_column(int column, const std::string& title, int width) = 0;
    // A check box in every row, at `box` inside the row's first cell.
    virtual void enable_row_checks(const KitRect& box, const std::string& skin) = 0;
    virtual bool row_checked(int row) const = 0;
    virtual void set_row_checked(int row, bool checked) = 0;
};

// A list of tiles (search results, download rows, wallpapers), each drawn from the cell layout.
class IconListView : public virtual RowListView
{
public:
    // Every row is `row_width` × `row_height` and shows these cells.
    virtual void set_cell_layout(const std::vector<CellLayout>& cells, int row_width,
                                 int row_height) = 0;
    // A progress bar cell's position (0..100).
    virtual int cell_value(int row, int cell) const = 0;
    virtual void set_cell_value(int row, int cell, int value) = 0;
    // The checked look of a button cell (the ":checked" picture of its skin).
    virtual bool cell_checked(int row, int cell) const = 0;
    virtual void set_cell_checked(int row, int cell, bool checked) = 0;
};
