#include "support/fake_control.h"

#include <utility>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// A negative index is rejected before the cast, so -1 cannot wrap to a huge size_t and pass the
// size test.
template <typename Items> bool has(const Items& items, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < items.size();
}

// Does no bounds check; every caller tests has first.
template <typename Items> auto& at(Items& items, int index)
{
    return items[static_cast<std::size_t>(index)];
}

// A cell's entry in a row's list of coloured or pictured cells, added when missing.
template <typename Entries> auto& entry_of(Entries& entries, int cell)
{
    // Linear search; the first entry for the cell wins.
    for (auto& entry : entries) {
        if (entry.cell == cell) {
            return entry;
        }
    }
    // The new entry is value-initialised and only its cell is set, so its colour or bytes start
    // empty until the caller assigns them.
    entries.push_back({});
    entries.back().cell = cell;
    return entries.back();
}

} // namespace

void FakeControl::click()
{
    fire(on_click_);
}

void FakeControl::key_up(int key)
{
    fire(on_key_up_, key);
}

void FakeControl::focus(bool gained)
{
    fire(on_focus_, gained);
}

void FakeControl::choose(int index)
{
    {
        // The index is stored in its own block, so this method no longer holds the lock when the
        // handler runs.
        const Lock hold(lock_);
        current_ = index;
    }
    fire(on_selection_, index);
}

void FakeControl::move_slider(int value)
{
    {
        const Lock hold(lock_);
        position_ = value;
    }
    fire(on_value_, value);
}

void FakeControl::click_row(int row)
{
    // choose runs first, so the selection handler has already fired and current_ is the row when
    // the row-click handler runs. choose does no range check on the row.
    choose(row);
    fire(on_row_click_, row);
}

void FakeControl::double_click_row(int row)
{
    fire(on_row_double_click_, row);
}

// As on screen: the row under the mouse becomes current first, without a selection event.
void FakeControl::right_click(int row)
{
    // A negative row, a click on no row, leaves the current row unchanged. A row out of range
    // makes it -1 through set_current_row.
    if (row >= 0) {
        set_current_row(row);
    }
    fire(on_right_click_, row);
}

void FakeControl::click_cell(int row, int cell)
{
    fire(on_cell_click_, row, cell);
}

void FakeControl::click_button(int button)
{
    fire(on_button_click_, button);
}

Argb FakeControl::text_color() const
{
    const Lock hold(lock_);
    return text_color_;
}

Argb FakeControl::page_text_color(int page) const
{
    const Lock hold(lock_);
    const auto found = page_colors_.find(page);
    // A page never coloured reads as 0.
    return found == page_colors_.end() ? 0 : found->second;
}

bool FakeControl::password_mode() const
{
    const Lock hold(lock_);
    return password_;
}

int FakeControl::maximum() const
{
    const Lock hold(lock_);
    return maximum_;
}

int FakeControl::update_locks() const
{
    const Lock hold(lock_);
    return update_locks_;
}

std::vector<FakeControl::ToolbarButton> FakeControl::toolbar_buttons() const
{
    const Lock hold(lock_);
    return buttons_;
}

void FakeControl::destroy()
{
    const Lock hold(lock_);
    // Only the flag changes; all other state stays readable after destroy.
    exists_ = false;
}

// State common to every control.

bool FakeControl::exists() const
{
    const Lock hold(lock_);
    return exists_;
}

KitRect FakeControl::rect() const
{
    const Lock hold(lock_);
    return rect_;
}

void FakeControl::set_rect(const KitRect& rect)
{
    const Lock hold(lock_);
    rect_ = rect;
}

void FakeControl::set_top(int top)
{
    const Lock hold(lock_);
    rect_.top = top;
}

bool FakeControl::visible() const
{
    const Lock hold(lock_);
    return visible_;
}

void FakeControl::set_visible(bool visible)
{
    const Lock hold(lock_);
    visible_ = visible;
}

bool FakeControl::enabled() const
{
    const Lock hold(lock_);
    return enabled_;
}

void FakeControl::set_enabled(bool enabled)
{
    const Lock hold(lock_);
    enabled_ = enabled;
}

void FakeControl::set_focus()
{
    {
        const Lock hold(lock_);
        // The control's name is recorded in focused_ before on_focus fires with true.
        focused_ = name_;
    }
    focus(true);
}

std::string FakeControl::tag() const
{
    const Lock hold(lock_);
    return tag_;
}

void FakeControl::set_tag(const std::string& tag)
{
    const Lock hold(lock_);
    tag_ = tag;
}

void FakeControl::set_skin(const std::string& skin)
{
    const Lock hold(lock_);
    skin_ = skin;
}

std::string FakeControl::skin() const
{
    const Lock hold(lock_);
    return skin_;
}

void FakeControl::lock_update()
{
    const Lock hold(lock_);
    // A plain counter with no floor: one unlock too many leaves it at -1, which update_locks then
    // reports.
    ++update_locks_;
}

void FakeControl::unlock_update()
{
    const Lock hold(lock_);
    --update_locks_;
}

void FakeControl::redraw() {}

void FakeControl::on_click(std::function<void()> handler)
{
    const Lock hold(lock_);
    on_click_ = std::move(handler);
}

void FakeControl::on_key_up(std::function<void(int key)> handler)
{
    const Lock hold(lock_);
    on_key_up_ = std::move(handler);
}

void FakeControl::on_focus(std::function<void(bool gained)> handler)
{
    const Lock hold(lock_);
    on_focus_ = std::move(handler);
}

// Texts, pictures, values.

std::string FakeControl::text() const
{
    const Lock hold(lock_);
    return text_;
}

void FakeControl::set_text(const std::string& text)
{
    const Lock hold(lock_);
    text_ = text;
}

void FakeControl::set_text_color(Argb color)
{
    const Lock hold(lock_);
    text_color_ = color;
}

void FakeControl::set_background_color(Argb) {}

void FakeControl::set_password_mode(bool masked)
{
    const Lock hold(lock_);
    password_ = masked;
}

bool FakeControl::checked() const
{
    const Lock hold(lock_);
    return checked_;
}

void FakeControl::set_checked(bool checked)
{
    const Lock hold(lock_);
    checked_ = checked;
}

std::string FakeControl::picture() const
{
    const Lock hold(lock_);
    return picture_;
}

void FakeControl::set_picture(const std::string& bytes)
{
    const Lock hold(lock_);
    picture_ = bytes;
}

void FakeControl::set_animation_running(bool) {}

int FakeControl::position() const
{
    const Lock hold(lock_);
    return position_;
}

void FakeControl::set_position(int position)
{
    const Lock hold(lock_);
    position_ = position;
}

void FakeControl::set_maximum(int maximum)
{
    const Lock hold(lock_);
    maximum_ = maximum;
}

void FakeControl::on_value_changed(std::function<void(int value)> handler)
{
    const Lock hold(lock_);
    on_value_ = std::move(handler);
}

// Combo boxes and tabs share the current index with lists.

int FakeControl::current_index() const
{
    const Lock hold(lock_);
    return current_;
}

void FakeControl::set_current_index(int index)
{
    const Lock hold(lock_);
    current_ = index;
    // An index with no item still becomes current but leaves the text empty. For example, index 5
    // with two items gives current_ 5 and text "".
    text_ = has(items_, index) ? at(items_, index).first : std::string();
}

// The first item becomes current, as in a real combo box.
void FakeControl::insert_item(const std::string& text, const std::string& data, int)
{
    const Lock hold(lock_);
    items_.emplace_back(text, data);
    // current_ below 0 means nothing is current. After inserting "a" then "b", current_ is 0 and
    // the text is "a". The third parameter is ignored.
    if (current_ < 0) {
        current_ = 0;
        text_ = text;
    }
}

int FakeControl::item_count() const
{
    const Lock hold(lock_);
    return static_cast<int>(items_.size());
}

std::string FakeControl::item_data(int index) const
{
    const Lock hold(lock_);
    return has(items_, index) ? at(items_, index).second : std::string();
}

void FakeControl::show_popup() {}

int FakeControl::current_page() const
{
    return current_index();
}

void FakeControl::set_current_page(int page)
{
    const Lock hold(lock_);
    // Unlike set_current_index, this leaves text_ unchanged.
    current_ = page;
}

void FakeControl::set_page_text_color(int page, Argb color)
{
    const Lock hold(lock_);
    page_colors_[page] = color;
}

void FakeControl::on_selection_changed(std::function<void(int index)> handler)
{
    const Lock hold(lock_);
    on_selection_ = std::move(handler);
}

// Toolbars.

int FakeControl::insert_button(const std::string& title, int width, const std::string& data)
{
    const Lock hold(lock_);
    buttons_.push_back({title, width, data, 0, true, false});
    // Returns the new button's index. The third button inserted returns 2. New buttons start
    // enabled and unselected.
    return static_cast<int>(buttons_.size()) - 1;
}

void FakeControl::delete_buttons()
{
    const Lock hold(lock_);
    buttons_.clear();
}

int FakeControl::button_count() const
{
    const Lock hold(lock_);
    return static_cast<int>(buttons_.size());
}

std::string FakeControl::button_title(int button) const
{
    const Lock hold(lock_);
    return has(buttons_, button) ? at(buttons_, button).title : std::string();
}

void FakeControl::set_button_width(int button, int width)
{
    const Lock hold(lock_);
    if (has(buttons_, button)) {
        at(buttons_, button).width = width;
    }
}

void FakeControl::set_button_text_color(int button, Argb color)
{
    const Lock hold(lock_);
    if (has(buttons_, button)) {
        at(buttons_, button).color = color;
    }
}

bool FakeControl::button_enabled(int button) const
{
    const Lock hold(lock_);
    return has(buttons_, button) && at(buttons_, button).enabled;
}

void FakeControl::set_button_enabled(int button, bool enabled)
{
    const Lock hold(lock_);
    if (has(buttons_, button)) {
        at(buttons_, button).enabled = enabled;
    }
}

std::string FakeControl::button_data(int button) const
{
    const Lock hold(lock_);
    return has(buttons_, button) ? at(buttons_, button).data : std::string();
}

void FakeControl::set_button_selected(int button, bool selected)
{
    const Lock hold(lock_);
    if (has(buttons_, button)) {
        at(buttons_, button).selected = selected;
    }
}

int FakeControl::selected_button() const
{
    const Lock hold(lock_);
    // set_button_selected never clears the others, so several buttons may be selected. The lowest
    // index wins, and -1 means none.
    for (std::size_t button = 0; button < buttons_.size(); ++button) {
        if (buttons_[button].selected) {
            return static_cast<int>(button);
        }
    }
    return -1;
}

void FakeControl::on_button_click(std::function<void(int button)> handler)
{
    const Lock hold(lock_);
    on_button_click_ = std::move(handler);
}

// Rows of both list kinds.

FakeControl::Row* FakeControl::row_at(int row)
{
    // Takes no lock; every caller already holds lock_.
    return has(rows_, row) ? &at(rows_, row) : nullptr;
}

const FakeControl::Row* FakeControl::row_at(int row) const
{
    return has(rows_, row) ? &at(rows_, row) : nullptr;
}

int FakeControl::add_rows(std::vector<ListRow> rows)
{
    const Lock hold(lock_);
    // An empty batch adds nothing and returns -1. Otherwise the result is the first new index:
    // with 3 rows, adding 2 returns 3, and they become rows 3 and 4.
    if (rows.empty()) {
        return -1;
    }
    const int first = static_cast<int>(rows_.size());
    for (ListRow& given : rows) {
        // Each row starts with empty per-cell values and checks, and with its row check off.
        rows_.push_back({std::move(given), {}, {}, false});
    }
    return first;
}

int FakeControl::insert_row(const std::vector<std::string>& cells, int height)
{
    // One row is never empty, so this returns the new row's index, never -1.
    return add_rows({ListRow{cells, height, {}, {}}});
}

void FakeControl::delete_row(int row)
{
    const Lock hold(lock_);
    if (has(rows_, row)) {
        rows_.erase(rows_.begin() + row);
    }
}

void FakeControl::clear_rows()
{
    const Lock hold(lock_);
    rows_.clear();
    // Because current_ is shared, clearing rows also leaves the combo or tab index at -1.
    current_ = -1;
}

int FakeControl::row_count() const
{
    const Lock hold(lock_);
    return static_cast<int>(rows_.size());
}

int FakeControl::current_row() const
{
    return current_index();
}

void FakeControl::set_current_row(int row)
{
    const Lock hold(lock_);
    // A row out of range makes nothing current (-1) rather than keeping a stale index.
    current_ = has(rows_, row) ? row : -1;
}

void FakeControl::scroll_to_row(int) {}

std::string FakeControl::cell_text(int row, int cell) const
{
    const Lock hold(lock_);
    const Row* shown = row_at(row);
    return shown && has(shown->given.cells, cell) ? at(shown->given.cells, cell) : std::string();
}

void FakeControl::set_cell_text(int row, int cell, const std::string& text)
{
    const Lock hold(lock_);
    Row* shown = row_at(row);
    if (!shown || cell < 0) {
        return;
    }
    if (!has(shown->given.cells, cell)) {
        // Writing past the end grows the row. Cell 5 on a two-cell row resizes it to 6 cells,
        // leaving cells 2 to 4 empty.
        shown->given.cells.resize(static_cast<std::size_t>(cell) + 1);
    }
    at(shown->given.cells, cell) = text;
}

std::string FakeControl::cell_picture(int row, int cell) const
{
    const Lock hold(lock_);
    const Row* shown = row_at(row);
    if (shown) {
        // Returns the bytes of the first picture entry for this cell, or an empty string when the
        // row or the entry is missing.
        for (const ListRow::CellPicture& picture : shown->given.pictures) {
            if (picture.cell == cell) {
                return picture.bytes;
            }
        }
    }
    return {};
}

void FakeControl::set_cell_picture(int row, int cell, const std::string& bytes)
{
    const Lock hold(lock_);
    if (Row* shown = row_at(row)) {
        // entry_of adds the entry when it is missing, so a picture set on a fresh cell reads back
        // through cell_picture.
        entry_of(shown->given.pictures, cell).bytes = bytes;
    }
}

void FakeControl::set_cell_color(int row, int cell, Argb color)
{
    const Lock hold(lock_);
    if (Row* shown = row_at(row)) {
        entry_of(shown->given.colors, cell).color = color;
    }
}

void FakeControl::on_right_click(std::function<void(int row)> handler)
{
    const Lock hold(lock_);
    on_right_click_ = std::move(handler);
}

void FakeControl::on_row_click(std::function<void(int row)> handler)
{
    const Lock hold(lock_);
    on_row_click_ = std::move(handler);
}

void FakeControl::on_row_double_click(std::function<void(int row)> handler)
{
    const Lock hold(lock_);
    on_row_double_click_ = std::move(handler);
}

void FakeControl::on_cell_click(std::function<void(int row, int cell)> handler)
{
    const Lock hold(lock_);
    on_cell_click_ = std::move(handler);
}

// Columns, row checks, cell layouts.

void FakeControl::insert_column(const std::string& title, int, int)
{
    const Lock hold(lock_);
    // Only titles are kept; the width and the last argument are dropped. column_titles returns
    // these titles.
    columns_.push_back(title);
}

void FakeControl::set_column(int column, const std::string& title, int)
{
    const Lock hold(lock_);
    // Unlike cell text, a column that does not exist is not created; the call is ignored.
    if (has(columns_, column)) {
        at(columns_, column) = title;
    }
}

void FakeControl::enable_row_checks(const KitRect&, const std::string&) {}

bool FakeControl::row_checked(int row) const
{
    const Lock hold(lock_);
    const Row* shown = row_at(row);
    return shown && shown->checked;
}

void FakeControl::set_row_checked(int row, bool checked)
{
    const Lock hold(lock_);
    if (Row* shown = row_at(row)) {
        shown->checked = checked;
    }
}

void FakeControl::set_cell_layout(const std::vector<CellLayout>&, int, int) {}

int FakeControl::cell_value(int row, int cell) const
{
    const Lock hold(lock_);
    const Row* shown = row_at(row);
    // Cells never given a value, and rows that do not exist, read as 0.
    return shown && has(shown->values, cell) ? at(shown->values, cell) : 0;
}

void FakeControl::set_cell_value(int row, int cell, int value)
{
    const Lock hold(lock_);
    Row* shown = row_at(row);
    if (shown && cell >= 0) {
        if (!has(shown->values, cell)) {
            // Grows the values the same way set_cell_text grows the cells, so the cells before it
            // read 0.
            shown->values.resize(static_cast<std::size_t>(cell) + 1);
        }
        at(shown->values, cell) = value;
    }
}

bool FakeControl::cell_checked(int row, int cell) const
{
    const Lock hold(lock_);
    const Row* shown = row_at(row);
    // A check never set reads false.
    return shown && has(shown->checks, cell) && shown->checks[static_cast<std::size_t>(cell)];
}

void FakeControl::set_cell_checked(int row, int cell, bool checked)
{
    const Lock hold(lock_);
    Row* shown = row_at(row);
    if (shown && cell >= 0) {
        if (!has(shown->checks, cell)) {
            shown->checks.resize(static_cast<std::size_t>(cell) + 1);
        }
        shown->checks[static_cast<std::size_t>(cell)] = checked;
    }
}

std::vector<std::string> FakeControl::column_titles() const
{
    // Same mutex as the other accessors; the lock type is deduced.
    const std::lock_guard guard(lock_);
    return columns_;
}
