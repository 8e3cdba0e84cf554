#include "download/download_task_journal.h"

#include "download/download_task_store.h"
#include "kit/window_kit.h"
#include "services/workers.h"

#include <deque>
#include <mutex>

using StoreWork = std::function<void(DownloadTaskJournal::Shared& shared)>;

struct DownloadTaskJournal::Shared
{
    Shared(UiKit& window_kit, WorkQueue work_queue, std::string task_file)
        : kit(window_kit), queue(std::move(work_queue)), file(std::move(task_file))
    {}

    // Runs the queued work in order; nothing once closed.
    void drain()
    {
        const std::lock_guard store_guard(store_lock);
        for (;;) {
            StoreWork work;
            {
                const std::lock_guard guard(lock);
                if (closed || pending.empty()) {
                    draining = false;
                    return;
                }
                work = std::move(pending.front());
                pending.pop_front();
            }
            work(*this);
        }
    }

    // The store, opened (and the file created) at its first use.
    DownloadTaskStore& opened()
    {
        if (!store)
            store = std::make_unique<DownloadTaskStore>(file);
        return *store;
    }

    UiKit& kit;
    WorkQueue queue;
    std::string file;
    // Held while the store is used, so the worker and the closing never use it at once.
    std::mutex store_lock;
    std::unique_ptr<DownloadTaskStore> store;
    std::mutex lock;
    std::deque<StoreWork> pending;
    // A drain is queued or running; the next work joins it.
    bool draining = false;
    bool closed = false;
};

namespace {

void queue_work(const std::shared_ptr<DownloadTaskJournal::Shared>& shared, StoreWork work)
{
    {
        const std::lock_guard guard(shared->lock);
        shared->pending.push_back(std::move(work));
        if (shared->draining)
            return;
        shared->draining = true;
    }
    const RequestId queued =
        shared->queue.submit(shared.get(), [shared](std::stop_token) { shared->drain(); });
    // The pool is stopping: the closing writes what is left.
    if (queued == 0) {
        const std::lock_guard guard(shared->lock);
        shared->draining = false;
    }
}

} // namespace

DownloadTaskJournal::DownloadTaskJournal(UiKit& kit, Workers& workers, std::string file)
    : shared_(std::make_shared<Shared>(kit, workers.queue(WorkService::Local), std::move(file)))
{}

DownloadTaskJournal::~DownloadTaskJournal()
{
    const std::lock_guard store_guard(shared_->store_lock);
    std::deque<StoreWork> left;
    {
        const std::lock_guard guard(shared_->lock);
        left.swap(shared_->pending);
        shared_->closed = true;
    }
    for (StoreWork& work : left)
        work(*shared_);
    // The file is closed here, not by a worker that may run after the program's end.
    shared_->store.reset();
}

void DownloadTaskJournal::load(std::function<void(std::vector<DownloadRecord>)> restore)
{
    queue_work(shared_, [kit = &shared_->kit, restore = std::move(restore),
                         alive = std::weak_ptr<Shared>(shared_)](Shared& shared) {
        // The file is read, not created: it comes with the first save.
        std::vector<DownloadRecord> records =
            shared.store ? shared.store->records() : read_download_tasks(shared.file);
        kit->post([restore, alive, records = std::move(records)]() mutable {
            const auto shared = alive.lock();
            if (shared && !shared->closed)
                restore(std::move(records));
        });
    });
}

void DownloadTaskJournal::save(DownloadRecord record)
{
    queue_work(shared_,
               [record = std::move(record)](Shared& shared) { shared.opened().save(record); });
}

void DownloadTaskJournal::remove(std::uint64_t id)
{
    queue_work(shared_, [id](Shared& shared) { shared.opened().remove(id); });
}

bool DownloadTaskJournal::settled() const
{
    const std::lock_guard guard(shared_->lock);
    return !shared_->draining && shared_->pending.empty();
}
