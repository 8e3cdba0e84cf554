#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

struct sqlite3;

// One finished download as the history keeps it. The downloaded file is path + name + extension.
struct HistoryEntry
{
    std::int64_t id = 0;   // assigned by the database when recorded
    std::string name;      // the file name without extension
    std::string picture;   // picture bytes of the download row (cover or music picture)
    int type = 0;          // 3 for a merged video, 4 for music
    std::string size;      // total size as shown, "12.5 MB"
    std::string date;      // local time of recording, "yyyy/MM/dd HH:mm:ss" (24-hour clock)
    std::string path;      // destination folder, ending in "/"
    std::string extension; // ".mp4" or ".mp3"
};

// A moment as the history records it: local time, "yyyy/MM/dd HH:mm:ss" on the 24-hour clock.
// Entries stored earlier keep the text they were stored with.
std::string history_date_text(std::time_t moment);

// The download history database: one SQLite file holding the table "Task". Every statement binds
// its values as parameters, so any name (quotes included) is stored and found as it is.
//
// A file that cannot be opened or created leaves the store closed: it lists nothing, and
// recording, finding and deleting do nothing. Use it from one thread; another store on the same
// file may read it on another thread, and a write waits for such a read to end.
class HistoryStore
{
public:
    // Opens `file`, creating it and the table "Task" when missing.
    explicit HistoryStore(const std::string& file);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    bool is_open() const { return db_ != nullptr; }

    // Hands every entry up to id `last` to `visit` in the order it was recorded (row-id order),
    // one at a time, so a long history is never held in memory twice; stops early once `stop`
    // is requested.
    void for_each_entry(const std::function<void(const HistoryEntry&)>& visit,
                        std::int64_t last = std::numeric_limits<std::int64_t>::max(),
                        std::stop_token stop = {}) const;
    // The id of the newest entry; 0 when there is none.
    std::int64_t last_id() const;
    // Every entry at once, in the same order.
    std::vector<HistoryEntry> entries() const;
    // Stores the entry (its id is ignored); the new id, or nothing when it was not stored.
    std::optional<std::int64_t> record(const HistoryEntry& entry);
    // The first entry, in row-id order, with this name and date.
    std::optional<HistoryEntry> find(const std::string& name, const std::string& date) const;
    // True when an entry with this id existed and is gone.
    bool remove(std::int64_t id);

private:
    bool prepare_table();

    sqlite3* db_ = nullptr;
};
