#pragma once

#include "download/history_store.h"

#include <functional>
#include <memory>
#include <stop_token>
#include <string>

class UiKit;
class Workers;

// The history database's work, done one job after another on a worker of its own, so the window
// never waits on the file: a lock another program holds on it is waited out there. The worker
// first opens the file and reads it with the loading job (open_history, which also replaces a
// corrupt file), then runs the jobs in the order they were queued. Each job gets the store and
// returns its hand-over, which runs on the window thread, the hand-overs in the order of their
// jobs.
//
// Destroying the queue (or the program's exit) closes it: the jobs still queued run at once,
// without waiting out locks, and their hand-overs are dropped. Use it on the window thread.
class HistoryQueue
{
public:
    // What a job leaves for the window thread; may be empty.
    using HandOver = std::function<void()>;
    // `closing` is requested once the queue closes: a job then stops waiting and reading.
    using Job = std::function<HandOver(HistoryStore& store, const std::stop_token& closing)>;

    // What the opening found: where a corrupt file was moved (empty when none was).
    using Opened = std::function<void(const std::string& set_aside)>;

    // Starts the worker that opens `file` and reads it with `load`; `opened`, then the load's
    // hand-over, run on the window thread before any other job's hand-over.
    HistoryQueue(UiKit& kit, Workers& workers, const std::string& file, Job load, Opened opened);
    ~HistoryQueue();
    HistoryQueue(const HistoryQueue&) = delete;
    HistoryQueue& operator=(const HistoryQueue&) = delete;

    void push(Job job);

    // True once the opening and every job queued so far have run and their hand-overs with them.
    bool settled() const;

    // What the window thread and the worker share; it lives as long as either uses it.
    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};
