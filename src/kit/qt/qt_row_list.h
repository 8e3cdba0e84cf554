#pragma once

#include "kit/qt/qt_control.h"
#include "kit/row_list_view.h"

class RowListWidget;

// The view of a list over one named widget: the row operations are the same for a column list
// and an icon list; the column and cell-layout operations reach only their own kind.
class QtRowList final : public QtControl, public ColumnListView, public IconListView
{
public:
    using QtControl::QtControl;

    int add_rows(std::vector<ListRow> rows) override;
    int insert_row(const std::vector<std::string>& cells = {}, int height = 0) override;
    void delete_row(int row) override;
    void clear_rows() override;
    int row_count() const override;
    int current_row() const override;
    void set_current_row(int row) override;
    void scroll_to_row(int row) override;

    std::string cell_text(int row, int cell) const override;
    void set_cell_text(int row, int cell, const std::string& text) override;
    std::string cell_picture(int row, int cell) const override;
    void set_cell_picture(int row, int cell, const std::string& bytes) override;
    void set_prepared_cell_picture(int row, const ListRow::CellPicture& picture) override;
    void set_cell_color(int row, int cell, Argb color) override;

    void on_selection_changed(std::function<void(int row)> handler) override;
    void on_right_click(std::function<void(int row)> handler) override;
    void on_row_click(std::function<void(int row)> handler) override;
    void on_row_double_click(std::function<void(int row)> handler) override;
    void on_cell_click(std::function<void(int row, int cell)> handler) override;

    void insert_column(const std::string& title, int width, int icon_size = 0) override;
    void set_column(int column, const std::string& title, int width) override;
    void enable_row_checks(const KitRect& box, const std::string& skin) override;
    bool row_checked(int row) const override;
    void set_row_checked(int row, bool checked) override;

    void set_cell_layout(const std::vector<CellLayout>& cells, int row_width,
                         int row_height) override;
    int cell_value(int row, int cell) const override;
    void set_cell_value(int row, int cell, int value) override;
    bool cell_checked(int row, int cell) const override;
    void set_cell_checked(int row, int cell, bool checked) override;

private:
    // Runs `work` on the user-interface thread with the list's rows; `program_change` marks it as
    // the program's change, which fires no selection event.
    template <typename Work> void with_rows(Work&& work, bool program_change = false) const;
    template <typename Result, typename Work> Result read_rows(Result fallback, Work&& work) const;
};
