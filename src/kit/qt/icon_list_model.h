#pragma once

#include "kit/kit_types.h"

#include <QAbstractListModel>
#include <QPixmap>
#include <QSize>
#include <memory>
#include <string>
#include <vector>

// The tiles of an icon list, kept as the program gave them: each row has one cell per cell of the
// layout, holding its text, text or fill colour, picture bytes, progress value and checked look.
// A picture is decoded when its cell is first drawn and kept, at the size drawn, with the cell;
// one handed over prepared is kept as it came.
class IconListModel : public QAbstractListModel
{
public:
    struct Cell
    {
        std::string text;
        Argb color = 0;
        bool has_color = false;
        std::shared_ptr<const std::string> picture;
        mutable QPixmap drawn; // the picture as last drawn
        int value = 0;
        bool checked = false;
    };
    using Row = std::vector<Cell>;

    explicit IconListModel(QObject* parent) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Applies to the rows added afterwards.
    void set_layout(std::vector<CellLayout> cells, QSize row_size);
    const std::vector<CellLayout>& layout() const { return layout_; }
    QSize row_size() const { return row_size_; }

    // Returns the index of the first added row, -1 when `rows` is empty.
    int append(std::vector<ListRow> rows);
    void remove(int row);
    void clear();

    // The cell, or null when the row or the cell does not exist.
    const Cell* cell(int row, int cell) const;
    void set_text(int row, int cell, const std::string& text);
    void set_picture(int row, int cell, const std::string& bytes);
    // Keeps the prepared form, when there is one, as the picture drawn.
    void set_picture(int row, const ListRow::CellPicture& picture);
    void set_color(int row, int cell, Argb color);
    void set_value(int row, int cell, int value);
    void set_checked(int row, int cell, bool checked);

private:
    Row make_row(ListRow&& given) const;
    Cell* cell_at(int row, int cell);
    void changed(int row);

    std::vector<CellLayout> layout_;
    QSize row_size_;
    std::vector<Row> rows_;
};
