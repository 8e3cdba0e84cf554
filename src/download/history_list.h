#pragma once

#include "download/history_store.h"
#include "kit/kit_types.h"
#include "services/loader.h"

#include <optional>
#include <string>
#include <vector>

class ColumnListView;
class Tips;
class UiKit;
class Workers;

// The history tab of the download page: the list "列表框_历史任务" mirrors the history database
// beside the program. Every recorded download is a row showing its picture and name, size and
// date, an open-folder icon and a delete icon; clicking the first shows the file in the file
// manager, clicking the second deletes the entry (never the file) and its row.
class HistoryList
{
public:
    // Opens (or creates) `run_dir` + "/HistoricalTask.db" and lists its entries in the order they
    // were recorded: they are read on a worker and listed in one posted call, so a long history
    // never holds up the window. The row icons are read from `icon_dir`. A file that cannot be
    // shown gets a failure tip.
    HistoryList(UiKit& kit, Tips& tips, Workers& workers, const std::string& run_dir,
                const std::string& icon_dir);
    ~HistoryList();
    HistoryList(const HistoryList&) = delete;
    HistoryList& operator=(const HistoryList&) = delete;

    // Whether the recorded entries are listed.
    bool listed() const { return !loading_; }

    // Appends a row showing `entry`; with `store` the entry is recorded in the database first,
    // and the row is only added when that succeeded, so the list keeps mirroring the database.
    // The new row's index, or -1 when nothing was added yet: a row added before the recorded
    // entries are listed follows them once they are.
    int add_history_entry(const HistoryEntry& entry, bool store);

    // The clicks on a row's open icon and delete icon.
    void open_entry(int row);
    void delete_entry(int row);

    // The two icons every row shows.
    struct RowIcons
    {
        std::string open;
        std::string remove;
    };

private:
    void create_columns();
    void load(const std::string& file);
    void list_loaded(std::vector<ListRow> rows);
    std::optional<HistoryEntry> entry_of_row(int row) const;

    ColumnListView& list_;
    Tips& tips_;
    HistoryStore store_;
    RowIcons icons_;
    bool loading_ = false;
    // Rows added while the recorded entries are read; they follow them.
    std::vector<ListRow> waiting_;
    // Last, so the read still running is stopped before the rest goes away.
    Loader loader_;
};

// What opening an entry shows in the file manager: the downloaded file when it exists, else its
// folder when that exists, else the folder's parent.
std::string history_open_target(const HistoryEntry& entry);
