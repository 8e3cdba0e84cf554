#pragma once

#include "download/download_record.h"

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

// The task file in the configuration folder `config_dir` (ending in "/").
std::string download_task_file(const std::string& config_dir);

// The download list's tasks as an SQLite file of the configuration folder: one row per download
// record, so the list comes back after a restart or a crash. The file runs in WAL mode with
// synchronous NORMAL: a write is one short append, and a crash of the program loses nothing that
// was written. A file that cannot be opened or created leaves the store closed: it lists nothing
// and saves nothing. Use it from one thread at a time.
class DownloadTaskStore
{
public:
    // Opens `file`, creating it and its table when missing.
    explicit DownloadTaskStore(const std::string& file);
    ~DownloadTaskStore();
    DownloadTaskStore(const DownloadTaskStore&) = delete;
    DownloadTaskStore& operator=(const DownloadTaskStore&) = delete;

    bool is_open() const { return db_ != nullptr; }

    // Every record, in the order the rows were added (by id). Engine handles are not kept: they
    // mean nothing to the next engine.
    std::vector<DownloadRecord> records() const;
    // Stores the record, replacing the one with its id; false when it was not stored.
    bool save(const DownloadRecord& record);
    // Forgets the record with this id; false when it could not be removed.
    bool remove(std::uint64_t id);

private:
    sqlite3* db_ = nullptr;
};

// The records of the task `file`; none when it does not exist, and then it is not created (a
// program that never downloaded writes no task file).
std::vector<DownloadRecord> read_download_tasks(const std::string& file);
