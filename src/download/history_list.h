#pragma once

#include "download/history_store.h"

#include <optional>
#include <string>

class ColumnListView;
class Tips;
class UiKit;
struct ListRow;

// The history tab of the download page: the list "列表框_历史任务" mirrors the history database
// beside the program. Every recorded download is a row showing its picture and name, size and
// date, an open-folder icon and a delete icon; clicking the first shows the file in the file
// manager, clicking the second deletes the entry (never the file) and its row.
class HistoryList
{
public:
    // Opens (or creates) `run_dir` + "/HistoricalTask.db" and lists its entries in the order they
    // were recorded. The row icons are read from `icon_dir`. A file that cannot be shown gets a
    // failure tip.
    HistoryList(UiKit& kit, Tips& tips, const std::string& run_dir, const std::string& icon_dir);
    ~HistoryList();
    HistoryList(const HistoryList&) = delete;
    HistoryList& operator=(const HistoryList&) = delete;

    // Appends a row showing `entry`; with `store` the entry is recorded in the database first,
    // and the row is only added when that succeeded, so the list keeps mirroring the database.
    // The new row's index, or -1 when nothing was added.
    int add_history_entry(const HistoryEntry& entry, bool store);

    // The clicks on a row's open icon and delete icon.
    void open_entry(int row);
    void delete_entry(int row);

private:
    void create_columns();
    // The row that shows `entry`: its texts and data cells, grey size and date, its pictures.
    ListRow row_of(const HistoryEntry& entry) const;
    std::optional<HistoryEntry> entry_of_row(int row) const;

    ColumnListView& list_;
    Tips& tips_;
    HistoryStore store_;
    std::string open_icon_;
    std::string delete_icon_;
};

// What opening an entry shows in the file manager: the downloaded file when it exists, else its
// folder when that exists, else the folder's parent.
std::string history_open_target(const HistoryEntry& entry);
