#include "download/history_list.h"

#include "data/file_paths.h"
#include "kit/window_kit.h"
#include "platform/show_in_folder.h"
#include "services/tips.h"

#include <filesystem>
#include <vector>

namespace {

constexpr const char* history_list = "列表框_历史任务";
constexpr int row_height = 50;
constexpr Argb grey = 0xFF808080;

enum Column { name_column, size_column, date_column, open_column, delete_column };

// The row that shows `entry`: its texts and data cells, grey size and date, its pictures. The
// pictures are added one by one: a braced list would copy both icons once more.
ListRow row_of(const HistoryEntry& entry, const HistoryList::RowIcons& icons)
{
    ListRow row;
    row.cells = {entry.name, entry.size,      entry.date, "", "", std::to_string(entry.type),
                 entry.path, entry.extension, ""};
    row.height = row_height;
    row.colors = {{size_column, grey}, {date_column, grey}};
    row.pictures.reserve(3);
    row.pictures.push_back({open_column, icons.open});
    row.pictures.push_back({delete_column, icons.remove});
    if (!entry.picture.empty())
        row.pictures.push_back({name_column, entry.picture});
    return row;
}

bool is_directory(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace

std::string history_open_target(const HistoryEntry& entry)
{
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

HistoryList::HistoryList(UiKit& kit, Tips& tips, Workers& workers, const std::string& run_dir,
                         const std::string& icon_dir)
    : list_(kit.column_list(history_list)), tips_(tips), store_(run_dir + "/HistoricalTask.db"),
      icons_{read_file(icon_dir + "History list/Opne.png").value_or(""),
             read_file(icon_dir + "History list/Delete.png").value_or("")},
      loader_(workers, kit, WorkService::Local)
{
    create_columns();
    load(run_dir + "/HistoricalTask.db");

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

// The entries recorded so far are read on a worker from a store of its own; entries recorded
// from now on are listed by add_history_entry, after them.
void HistoryList::load(const std::string& file)
{
    if (!store_.is_open())
        return;
    loading_ = true;
    loader_.start(
        [file, last = store_.last_id(), icons = icons_](const LoadRun& run) {
            std::vector<ListRow> rows;
            HistoryStore(file).for_each_entry(
                [&rows, &icons](const HistoryEntry& entry) {
                    rows.push_back(row_of(entry, icons));
                },
                last, run.stop());
            return rows;
        },
        [this](std::vector<ListRow> rows) { list_loaded(std::move(rows)); });
}

void HistoryList::list_loaded(std::vector<ListRow> rows)
{
    rows.insert(rows.end(), std::make_move_iterator(waiting_.begin()),
                std::make_move_iterator(waiting_.end()));
    waiting_.clear();
    loading_ = false;
    list_.lock_update();
    list_.add_rows(std::move(rows));
    list_.unlock_update();
}

int HistoryList::add_history_entry(const HistoryEntry& entry, bool store)
{
    if (store && !store_.record(entry))
        return -1;
    if (loading_) {
        waiting_.push_back(row_of(entry, icons_));
        return -1;
    }
    return list_.add_rows({row_of(entry, icons_)});
}

// Rows are matched to their entry by name and date, the first such entry in record order.
std::optional<HistoryEntry> HistoryList::entry_of_row(int row) const
{
    return store_.find(list_.cell_text(row, name_column), list_.cell_text(row, date_column));
}

void HistoryList::open_entry(int row)
{
    if (const auto entry = entry_of_row(row))
        show_in_folder(history_open_target(*entry), tips_.tip_on_failure(folder_open_failed_text));
}

void HistoryList::delete_entry(int row)
{
    const auto entry = entry_of_row(row);
    if (entry && store_.remove(entry->id))
        list_.delete_row(row);
}
