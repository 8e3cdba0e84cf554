/*
 * Shows the download history as rows of a column list and keeps it in step with the history
 * database through a HistoryQueue. Loading, recording, finding and deleting run as jobs on the
 * queue's worker, and each returns a hand-over that changes the list on the window thread. Clicks
 * do not trust the row's hidden cells: the job finds the entry again in the database by the shown
 * name and date, the same pair remove_row uses to find the row afterwards. The row icons are
 * shared by pointer with the jobs that build rows.
 */
#include "download/history_list.h"

#include "data/file_paths.h"
#include "kit/window_kit.h"
#include "platform/show_in_folder.h"
#include "services/tips.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace {

constexpr const char* history_list = "列表框_历史任务";
constexpr int row_height = 50;
constexpr Argb grey = 0xFF808080;

// Cell indexes follow the order create_columns inserts the columns in; row_of fills its cells in
// the same order.
enum Column { name_column, size_column, date_column, open_column, delete_column };

// The row that shows `entry`: its texts and data cells, grey size and date, its pictures. The
// pictures are added one by one: a braced list would copy both icons once more.
ListRow row_of(const HistoryEntry& entry, const HistoryList::RowIcons& icons)
{
    ListRow row;
    // Nine cells for nine columns: the two icon columns hold no text, then the hidden kind,
    // folder, extension and an empty spare.
    row.cells = {entry.name, entry.size,      entry.date, "", "", std::to_string(entry.type),
                 entry.path, entry.extension, ""};
    row.height = row_height;
    row.colors = {{size_column, grey}, {date_column, grey}};
    row.pictures.reserve(3);
    row.pictures.push_back({open_column, icons.open});
    row.pictures.push_back({delete_column, icons.remove});
    // An entry without picture bytes gets no name-column picture, so a row has two or three
    // pictures.
    if (!entry.picture.empty())
        row.pictures.push_back({name_column, entry.picture});
    return row;
}

bool is_directory(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// The first row showing this name and date: rows are matched to their entry by both.
int row_showing(const ColumnListView& list, const std::string& name, const std::string& date)
{
    // Returns -1 when no row matches; with several matches the topmost row is taken.
    for (int row = 0; row < list.row_count(); ++row) {
        if (list.cell_text(row, name_column) == name && list.cell_text(row, date_column) == date)
            return row;
    }
    return -1;
}

} // namespace

std::string history_open_target(const HistoryEntry& entry)
{
    // Example: path "/v/a/", name "clip", extension ".mp4" tries "/v/a/clip.mp4", then "/v/a/",
    // then "/v".
    const std::string file = entry.path + entry.name + entry.extension;
    std::error_code error;
    if (std::filesystem::exists(file, error))
        return file;
    if (is_directory(entry.path))
        return entry.path;
    std::string folder = entry.path;
    if (folder.ends_with('/'))
        folder.pop_back();
    const auto cut = folder.rfind('/');
    // A folder without any '/' is returned as it is.
    return cut == std::string::npos ? folder : folder.substr(0, cut);
}

void HistoryList::create_columns()
{
    list_.insert_column("任务名称", 450, 32);
    list_.insert_column("数据大小", 100);
    list_.insert_column("日期", 140);
    list_.insert_column("", 32, 20);
    list_.insert_column("", 32, 20);
    // Hidden columns carry the entry's kind, folder and extension, and one spare.
    for (int hidden = 0; hidden < 4; ++hidden)
        list_.insert_column("", 0);
}

// icons_ is built before queue_, whose initializer calls load() and so captures it. A missing icon
// file gives an empty picture.
HistoryList::HistoryList(UiKit& kit, Tips& tips, Workers& workers, const std::string& run_dir,
                         const std::string& icon_dir)
    : list_(kit.column_list(history_list)), tips_(tips),
      icons_(std::make_shared<const RowIcons>(
          RowIcons{read_file(icon_dir + "History list/Opne.png").value_or(""),
                   read_file(icon_dir + "History list/Delete.png").value_or("")})),
      queue_(kit, workers, run_dir + "/HistoricalTask.db", load(),
             [this](const std::string& set_aside) { opened(set_aside); })
{
    create_columns();

    // Clicks on any other cell are ignored.
    list_.on_cell_click([this](int row, int cell) {
        if (cell == open_column)
            open_entry(row);
        else if (cell == delete_column)
            delete_entry(row);
    });
}

HistoryList::~HistoryList()
{
    // The list may outlive this object; its clicks must not reach it any more.
    list_.on_cell_click(nullptr);
}

void HistoryList::opened(const std::string& set_aside)
{
    // An empty set_aside means no corrupt file was moved, so no tip is shown.
    if (!set_aside.empty())
        tips_.show_failure(history_set_aside_text);
}

// The entries recorded so far are read on the worker, one at a time, and listed together.
HistoryQueue::Job HistoryList::load()
{
    // The icons are captured by their own pointer, so rows are built on the worker without
    // reaching through this; only the hand-over, on the window thread, uses this.
    return [this, icons = icons_](HistoryStore& store, const std::stop_token& closing) {
        std::vector<ListRow> rows;
        store.for_each_entry(
            [&rows, &icons](const HistoryEntry& entry) { rows.push_back(row_of(entry, *icons)); },
            closing);
        return [this, rows = std::move(rows)]() mutable { list_loaded(std::move(rows)); };
    };
}

void HistoryList::list_loaded(std::vector<ListRow> rows)
{
    // Set even for an empty history, so listed() reports the load as done.
    listed_ = true;
    if (rows.empty())
        return;
    list_.lock_update();
    list_.add_rows(std::move(rows));
    list_.unlock_update();
}

void HistoryList::add_history_entry(const HistoryEntry& entry, bool store,
                                    std::function<void(bool added)> on_done)
{
    queue_.push([this, entry, store, icons = icons_, on_done = std::move(on_done)](
                    HistoryStore& history, const std::stop_token& closing) {
        // With store false nothing is written and added is true; the row is built on the worker
        // only when it will be shown.
        const bool added = !store || history.record(entry, closing).has_value();
        return [this, added, row = added ? row_of(entry, *icons) : ListRow(), on_done]() mutable {
            if (added)
                append(std::move(row));
            else
                tips_.show_failure(history_not_saved_text);
            // on_done follows the row or the tip alike.
            if (on_done)
                on_done(added);
        };
    });
}

void HistoryList::append(ListRow row)
{
    std::vector<ListRow> rows;
    rows.push_back(std::move(row));
    list_.add_rows(std::move(rows));
}

void HistoryList::open_entry(int row)
{
    // Name and date are read at the click, since the row index can point elsewhere by the time the
    // job runs.
    queue_.push(
        [this, name = list_.cell_text(row, name_column), date = list_.cell_text(row, date_column)](
            HistoryStore& store, const std::stop_token&) -> HistoryQueue::HandOver {
            const auto entry = store.find(name, date);
            // An entry gone from the database gives an empty hand-over, so nothing is opened.
            if (!entry)
                return {};
            // history_open_target checks the disk on the worker; only showing the folder runs on
            // the window thread.
            return [this, target = history_open_target(*entry)] {
                show_in_folder(target, tips_.tip_on_failure(folder_open_failed_text));
            };
        });
}

void HistoryList::delete_entry(int row)
{
    queue_.push(
        [this, name = list_.cell_text(row, name_column), date = list_.cell_text(row, date_column)](
            HistoryStore& store, const std::stop_token&) -> HistoryQueue::HandOver {
            const auto entry = store.find(name, date);
            // The row stays when the entry is missing or its deletion fails, so the list keeps
            // mirroring the database.
            if (!entry || !store.remove(entry->id))
                return {};
            return [this, name, date] { remove_row(name, date); };
        });
}

// The row is looked for again: rows deleted since the click may have moved it.
void HistoryList::remove_row(const std::string& name, const std::string& date)
{
    const int row = row_showing(list_, name, date);
    // -1 means no row shows this entry any more, and nothing is deleted.
    if (row >= 0)
        list_.delete_row(row);
}
