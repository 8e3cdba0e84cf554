#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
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

// How opening the history file went.
enum class HistoryOpening {
    Opened,
    // Another connection kept the file locked for longer than a statement waits.
    Busy,
    // The file is not an SQLite database, or its pages are damaged.
    Corrupt,
    // Anything else: a folder in its place, a folder that cannot be written, ...
    Failed,
};

// The download history database: one SQLite file holding the table "Task". Every statement binds
// its values as parameters, so any name (quotes included) is stored and found as it is. A
// statement finding the file locked by another connection waits a while for the lock to go.
//
// A file that cannot be opened or created leaves the store closed: it lists nothing, and
// recording, finding and deleting do nothing. A file that cannot be written (read-only, a full
// disk) lists its entries while recording fails. Use it from one thread; another store on the
// same file may read it on another thread, and a write waits for such a read to end.
class HistoryStore
{
public:
    // Opens `file`, creating it and the table "Task" when missing.
    explicit HistoryStore(const std::string& file);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    bool is_open() const { return db_ != nullptr; }
    HistoryOpening opening() const { return opening_; }

    // Hands every entry to `visit` in the order it was recorded (row-id order), one at a time,
    // so a long history is never held in memory twice; stops early once `stop` is requested.
    // Damaged pages end the reading and mark the store damaged().
    void for_each_entry(const std::function<void(const HistoryEntry&)>& visit,
                        std::stop_token stop = {}) const;
    // Whether reading the entries met damaged pages: the file is corrupt beyond its start.
    bool damaged() const { return damaged_; }
    // Every entry at once, in the same order.
    std::vector<HistoryEntry> entries() const;
    // Stores the entry (its id is ignored); the new id, or nothing when it was not stored. A lock
    // that outlasts a statement's wait is waited for again until `give_up` is requested; with a
    // token that cannot be requested, one wait is all.
    std::optional<std::int64_t> record(const HistoryEntry& entry, std::stop_token give_up = {});
    // The first entry, in row-id order, with this name and date.
    std::optional<HistoryEntry> find(const std::string& name, const std::string& date) const;
    // True when an entry with this id existed and is gone.
    bool remove(std::int64_t id);

private:
    HistoryOpening prepare_table();

    sqlite3* db_ = nullptr;
    HistoryOpening opening_ = HistoryOpening::Failed;
    mutable bool damaged_ = false;
};

// The history as the program uses it: the store and, when the file was corrupt, where it went.
struct OpenedHistory
{
    std::unique_ptr<HistoryStore> store;
    // The corrupt file's new name; empty when nothing was moved aside.
    std::string set_aside;
};

// Opens the history `file` for the program's use and has `read` read it, on a worker as it may
// wait: a lock another program holds is waited out until `give_up` is requested. A file found
// corrupt, at its opening or while `read` reads its entries, is kept under the name
// "<file>.corrupt-YYYYMMDD-HHMMSS" (local time `now`), with its journal, and a new one is started
// and read in its place; `read` then runs a second time. The store is closed when the file could
// not be opened.
OpenedHistory open_history(const std::string& file, std::time_t now, std::stop_token give_up,
                           const std::function<void(HistoryStore& store)>& read);

// Moves a corrupt history `file` and its journal files aside, keeping them under a name made from
// `now`; the new name of the file, or empty when it could not be moved.
std::string set_aside_history(const std::string& file, std::time_t now);
