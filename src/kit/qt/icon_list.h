#pragma once

#include "kit/qt/row_list_widget.h"

#include <QListView>
#include <QRect>
#include <string>
#include <vector>

class IconListModel;

// An icon list: the view the window kit makes for each list widget of the window definitions,
// over a model of its own. Every row is a tile of the layout's row size showing the layout's
// cells: texts, pictures (keeping their proportions), flat buttons and progress bars (0..100)
// wearing their skins, colour blocks; data cells are never drawn. The view mode, wrapping and
// spacing come from the window definition. A click on a button cell reports the cell and leaves
// the current row alone, as a push button inside the row would.
class IconList : public QListView, public RowListWidget
{
    Q_OBJECT

public:
    explicit IconList(QWidget* parent);

    // Applies to the rows added afterwards.
    void set_layout(std::vector<CellLayout> cells, QSize row_size);

    int add_rows(std::vector<ListRow> rows) override;
    void delete_row(int row) override;
    void clear_rows() override;
    int row_count() const override;
    int current_row() const override;
    void set_current_row(int row) override;
    void scroll_to_row(int row) override;

    std::string text(int row, int cell) const override;
    void set_text(int row, int cell, const std::string& text) override;
    std::string picture(int row, int cell) const override;
    void set_picture(int row, int cell, const std::string& bytes) override;
    void set_prepared_picture(int row, const ListRow::CellPicture& picture) override;
    void set_color(int row, int cell, Argb color) override;
    int value(int row, int cell) const;
    void set_value(int row, int cell, int value);
    bool checked(int row, int cell) const;
    void set_checked(int row, int cell, bool checked);

    // Where a cell of a row is drawn, in the viewport; empty when the row is not laid out.
    QRect cell_rect(int row, int cell) const;
    // The hidden widget whose skin a button or progress bar cell is drawn with (null for others).
    QWidget* skin_widget(int cell) const;
    // Whether the mouse is over that button cell.
    bool hovered(int row, int cell) const { return hovered_ == Spot{row, cell}; }
    const IconListModel& rows() const { return *model_; }

signals:
    // A button cell was clicked.
    void cell_clicked(int row, int cell);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Spot
    {
        int row = -1;
        int cell = -1;
        bool operator==(const Spot&) const = default;
    };

    Spot button_at(QPoint at) const;
    void set_hovered(Spot spot);

    IconListModel* model_;
    std::vector<QWidget*> skin_widgets_;
    Spot pressed_;
    Spot hovered_;
};
