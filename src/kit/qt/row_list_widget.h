#pragma once

#include "kit/kit_types.h"

#include <string>
#include <vector>

// What the kit's two list widgets (the column list and the icon list) both do with their rows, so
// one row-list view serves both.
class RowListWidget
{
public:
    virtual ~RowListWidget() = default;

    virtual int add_rows(std::vector<ListRow> rows) = 0;
    virtual void delete_row(int row) = 0;
    virtual void clear_rows() = 0;
    virtual int row_count() const = 0;
    virtual int current_row() const = 0;
    virtual void set_current_row(int row) = 0;
    virtual void scroll_to_row(int row) = 0;

    virtual std::string text(int row, int cell) const = 0;
    virtual void set_text(int row, int cell, const std::string& text) = 0;
    virtual std::string picture(int row, int cell) const = 0;
    virtual void set_picture(int row, int cell, const std::string& bytes) = 0;
    // A picture with its prepared form; a list that keeps none decodes the bytes when drawn.
    virtual void set_prepared_picture(int row, const ListRow::CellPicture& picture)
    {
        set_picture(row, picture.cell, picture.bytes);
    }
    virtual void set_color(int row, int cell, Argb color) = 0;
};
