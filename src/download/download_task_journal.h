#pragma once

#include "download/download_record.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class UiKit;
class Workers;

// Keeps the download task file (see DownloadTaskStore) in step with the list, off the window
// thread: each save or removal is queued on the local work queue and written in the order it was
// asked for. Destroying the journal writes what is still queued before it returns, so a normal
// exit loses nothing; a crash loses at most the writes still queued. Use it on the window thread.
class DownloadTaskJournal
{
public:
    DownloadTaskJournal(UiKit& kit, Workers& workers, std::string file);
    ~DownloadTaskJournal();
    DownloadTaskJournal(const DownloadTaskJournal&) = delete;
    DownloadTaskJournal& operator=(const DownloadTaskJournal&) = delete;

    // Reads the stored records on the work queue and hands them, in order, to `restore` on the
    // window thread.
    void load(std::function<void(std::vector<DownloadRecord> records)> restore);
    void save(DownloadRecord record);
    void remove(std::uint64_t id);

    // True once every write asked for so far is in the file.
    bool settled() const;

    // What the window thread and the worker share; it lives as long as either uses it.
    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};
