/*
 * QtRowList forwards each list call to the named widget on the user-interface thread at one of
 * three depths. Row and cell operations go through with_rows and read_rows, which need the widget
 * to be a RowListWidget. Column and check operations need a ColumnList, and cell-layout operations
 * an IconList, chosen by the typed with and read of QtControl. A widget of another kind makes a
 * call do nothing or return its fallback. Adding, deleting, clearing rows and setting the current
 * row are wrapped in a ControlEvents::ProgramChange, so they fire no selection event; scrolling
 * and cell edits are not wrapped.
 */
#include "kit/qt/qt_row_list.h"

#include "kit/qt/column_list.h"
#include "kit/qt/control_events.h"
#include "kit/qt/icon_list.h"
#include "kit/qt/row_list_widget.h"

namespace {

// Null when the widget is not a RowListWidget, and also when it is null.
RowListWidget* rows_of(QWidget* list)
{
    return dynamic_cast<RowListWidget*>(list);
}

} // namespace

template <typename Work> void QtRowList::with_rows(Work&& work, bool program_change) const
{
    with([&](QWidget* list) {
        if (RowListWidget* rows = rows_of(list)) {
            if (program_change) {
                // The guard lives exactly as long as the work runs, so only selection events fired
                // during this change are marked as the program's.
                const ControlEvents::ProgramChange change(events());
                work(*rows);
            } else {
                // The same work as above, only without the guard.
                work(*rows);
            }
        }
    });
}

template <typename Result, typename Work>
Result QtRowList::read_rows(Result fallback, Work&& work) const
{
    return read(fallback, [&](QWidget* list) {
        RowListWidget* rows = rows_of(list);
        // The fallback serves twice: the outer read returns it when no widget has the name, this
        // check when the widget is not a row list.
        return rows ? work(*rows) : fallback;
    });
}

int QtRowList::add_rows(std::vector<ListRow> rows)
{
    // Stays -1 when there is no such list; otherwise it is whatever the widget's add_rows returns.
    int first = -1;
    with_rows([&](RowListWidget& list) { first = list.add_rows(std::move(rows)); }, true);
    return first;
}

int QtRowList::insert_row(const std::vector<std::string>& cells, int height)
{
    // A single row with the given cells and height; the two empty braces value-initialise its
    // remaining members.
    return add_rows({ListRow{cells, height, {}, {}}});
}

void QtRowList::delete_row(int row)
{
    with_rows([&](RowListWidget& list) { list.delete_row(row); }, true);
}

void QtRowList::clear_rows()
{
    with_rows([](RowListWidget& list) { list.clear_rows(); }, true);
}

int QtRowList::row_count() const
{
    return read_rows(0, [](RowListWidget& list) { return list.row_count(); });
}

int QtRowList::current_row() const
{
    // -1 when there is no such list.
    return read_rows(-1, [](RowListWidget& list) { return list.current_row(); });
}

void QtRowList::set_current_row(int row)
{
    with_rows([&](RowListWidget& list) { list.set_current_row(row); }, true);
}

void QtRowList::scroll_to_row(int row)
{
    // Not marked as a program change, unlike the row changes above.
    with_rows([&](RowListWidget& list) { list.scroll_to_row(row); });
}

std::string QtRowList::cell_text(int row, int cell) const
{
    return read_rows(std::string(), [&](RowListWidget& list) { return list.text(row, cell); });
}

void QtRowList::set_cell_text(int row, int cell, const std::string& text)
{
    with_rows([&](RowListWidget& list) { list.set_text(row, cell, text); });
}

std::string QtRowList::cell_picture(int row, int cell) const
{
    return read_rows(std::string(), [&](RowListWidget& list) { return list.picture(row, cell); });
}

void QtRowList::set_cell_picture(int row, int cell, const std::string& bytes)
{
    with_rows([&](RowListWidget& list) { list.set_picture(row, cell, bytes); });
}

void QtRowList::set_prepared_cell_picture(int row, const ListRow::CellPicture& picture)
{
    // The prepared picture is applied as given; it carries its own cell, so no cell number is
    // passed.
    with_rows([&](RowListWidget& list) { list.set_prepared_picture(row, picture); });
}

void QtRowList::set_cell_color(int row, int cell, Argb color)
{
    with_rows([&](RowListWidget& list) { list.set_color(row, cell, color); });
}

void QtRowList::on_selection_changed(std::function<void(int row)> handler)
{
    // Registered on the widget itself, whatever kind of list it is.
    with([&](QWidget* list) { events().on_selection_changed(list, std::move(handler)); });
}

void QtRowList::on_right_click(std::function<void(int row)> handler)
{
    with([&](QWidget* list) { events().on_right_click(list, std::move(handler)); });
}

void QtRowList::on_row_click(std::function<void(int row)> handler)
{
    with([&](QWidget* list) { events().on_row_click(list, std::move(handler)); });
}

void QtRowList::on_row_double_click(std::function<void(int row)> handler)
{
    with([&](QWidget* list) { events().on_row_double_click(list, std::move(handler)); });
}

void QtRowList::on_cell_click(std::function<void(int row, int cell)> handler)
{
    with([&](QWidget* list) { events().on_cell_click(list, std::move(handler)); });
}

void QtRowList::insert_column(const std::string& title, int width, int icon_size)
{
    // On an icon list or any other non-ColumnList widget this does nothing.
    with<ColumnList>([&](ColumnList* list) { list->insert_column(title, width, icon_size); });
}

void QtRowList::set_column(int column, const std::string& title, int width)
{
    with<ColumnList>([&](ColumnList* list) { list->set_column(column, title, width); });
}

void QtRowList::enable_row_checks(const KitRect& box, const std::string& skin)
{
    // The box is converted from KitRect to QRect before reaching the list.
    with<ColumnList>([&](ColumnList* list) { list->enable_checks(to_qrect(box), skin); });
}

bool QtRowList::row_checked(int row) const
{
    // False both when the list is missing and when it is not a column list.
    return read<ColumnList>(false, [&](ColumnList* list) { return list->checked(row); });
}

void QtRowList::set_row_checked(int row, bool checked)
{
    with<ColumnList>([&](ColumnList* list) { list->set_checked(row, checked); });
}

void QtRowList::set_cell_layout(const std::vector<CellLayout>& cells, int row_width, int row_height)
{
    // Row width and height travel together as one QSize.
    with<IconList>([&](IconList* list) { list->set_layout(cells, QSize(row_width, row_height)); });
}

int QtRowList::cell_value(int row, int cell) const
{
    // 0 when the widget is missing or is not an icon list.
    return read<IconList>(0, [&](IconList* list) { return list->value(row, cell); });
}

void QtRowList::set_cell_value(int row, int cell, int value)
{
    with<IconList>([&](IconList* list) { list->set_value(row, cell, value); });
}

bool QtRowList::cell_checked(int row, int cell) const
{
    return read<IconList>(false, [&](IconList* list) { return list->checked(row, cell); });
}

void QtRowList::set_cell_checked(int row, int cell, bool checked)
{
    with<IconList>([&](IconList* list) { list->set_checked(row, cell, checked); });
}
