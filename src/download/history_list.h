#pragma once

#include "download/history_queue.h"
#include "download/history_store.h"
#include "kit/kit_types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ColumnListView;
class Tips;
class UiKit;
class Workers;

// What the history shows when it cannot record a finished download.
inline constexpr const char* history_not_saved_text = "历史记录无法保存";
// What it shows when its file was corrupt: kept under a name with the date, and a new one begun.
inline constexpr const char* history_set_aside_text = "历史记录已损坏，已改名保存并新建";

// The history tab of the download page: the list "列表框_历史任务" mirrors the history database
// beside the program. Every recorded download is a row showing its picture and name, size and
// date, an open-folder icon and a delete icon; clicking the first shows the file in the file
// manager, clicking the second deletes the entry (never the file) and its row.
//
// The database is only used on the history's own worker (HistoryQueue): opening it, listing,
// recording, finding and deleting entries never hold up the window, even while another program
// keeps the file locked. Their results reach the list on the window thread, in the order asked.
class HistoryList
{
public:
    // Opens (or creates) `run_dir` + "/HistoricalTask.db" on the worker and lists its entries in
    // the order they were recorded, in one posted call. A corrupt file is kept under a new name
    // and a new one started, with a tip saying so. The row icons are read from `icon_dir`. A
    // file that cannot be shown gets a failure tip.
    HistoryList(UiKit& kit, Tips& tips, Workers& workers, const std::string& run_dir,
                const std::string& icon_dir);
    ~HistoryList();
    HistoryList(const HistoryList&) = delete;
    HistoryList& operator=(const HistoryList&) = delete;

    // Whether the recorded entries are listed.
    bool listed() const { return listed_; }
    // Whether everything asked of the history so far is done and shown.
    bool settled() const { return queue_.settled(); }

    // Appends a row showing `entry`, after the rows asked for before; with `store` the entry is
    // recorded in the database first, and the row is only added when that succeeded, so the list
    // keeps mirroring the database. An entry that cannot be recorded shows the failure tip
    // history_not_saved_text. `on_done(added)` follows on the window thread.
    void add_history_entry(const HistoryEntry& entry, bool store,
                           std::function<void(bool added)> on_done = {});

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
    void opened(const std::string& set_aside);
    HistoryQueue::Job load();
    void list_loaded(std::vector<ListRow> rows);
    void append(ListRow row);
    void remove_row(const std::string& name, const std::string& date);

    ColumnListView& list_;
    Tips& tips_;
    std::shared_ptr<const RowIcons> icons_;
    bool listed_ = false;
    // Last, so it closes before the rest goes away.
    HistoryQueue queue_;
};

// What opening an entry shows in the file manager: the downloaded file when it exists, else its
// folder when that exists, else the folder's parent.
std::string history_open_target(const HistoryEntry& entry);
