#include "download/history_queue.h"

#include "kit/window_kit.h"
#include "services/workers.h"

#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>

struct HistoryQueue::Shared : std::enable_shared_from_this<Shared>
{
    explicit Shared(UiKit& window_kit) : kit(&window_kit) {}

    // Runs `work` on the window thread, unless the queue is closed by then.
    void hand_over(HandOver work)
    {
        const std::lock_guard guard(lock);
        if (!kit)
            return;
        kit->post([self = weak_from_this(), work = std::move(work)] {
            const auto shared = self.lock();
            // The queue was closed on this thread before this ran: nothing of it is wanted.
            if (!shared || !shared->kit)
                return;
            --shared->unsettled;
            if (work)
                work();
        });
    }

    std::mutex lock;
    std::condition_variable_any wake;
    std::deque<Job> jobs;
    std::stop_source closing;
    // Null once the queue is closed, so nothing is posted to the window after.
    UiKit* kit;
    // Work whose hand-over has not run yet; counted on the window thread only.
    int unsettled = 0;
};

namespace {

// Takes the next job, waiting for one while the queue is open; an empty job once it is closed
// and nothing is left.
HistoryQueue::Job next_job(HistoryQueue::Shared& shared, const std::stop_token& closing)
{
    std::unique_lock guard(shared.lock);
    shared.wake.wait(guard, closing, [&shared] { return !shared.jobs.empty(); });
    if (shared.jobs.empty())
        return {};
    HistoryQueue::Job job = std::move(shared.jobs.front());
    shared.jobs.pop_front();
    return job;
}

} // namespace

HistoryQueue::HistoryQueue(UiKit& kit, Workers& workers, const std::string& file, Job load,
                           Opened opened)
    : shared_(std::make_shared<Shared>(kit))
{
    ++shared_->unsettled;
    // The history's worker holds one thread of the local queue for the program's life.
    workers.submit(
        WorkService::Local, this,
        [shared = shared_, file, load = std::move(load),
         opened = std::move(opened)](std::stop_token exit) {
            const std::stop_callback on_exit(exit, [&shared] { shared->closing.request_stop(); });
            const std::stop_token closing = shared->closing.get_token();
            HandOver listed;
            OpenedHistory history =
                open_history(file, std::time(nullptr), closing,
                             [&](HistoryStore& store) { listed = load(store, closing); });
            shared->hand_over([opened, listed = std::move(listed), aside = history.set_aside] {
                opened(aside);
                if (listed)
                    listed();
            });
            while (Job job = next_job(*shared, closing))
                shared->hand_over(job(*history.store, closing));
            // The file is closed on the worker that used it.
            history.store.reset();
        });
}

HistoryQueue::~HistoryQueue()
{
    {
        const std::lock_guard guard(shared_->lock);
        shared_->kit = nullptr;
    }
    shared_->closing.request_stop();
}

void HistoryQueue::push(Job job)
{
    ++shared_->unsettled;
    {
        const std::lock_guard guard(shared_->lock);
        shared_->jobs.push_back(std::move(job));
    }
    shared_->wake.notify_one();
}

bool HistoryQueue::settled() const
{
    return shared_->unsettled == 0;
}
