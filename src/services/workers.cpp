#include "services/workers.h"

Workers::~Workers()
{
    exit_.request_stop();
    std::vector<Worker> running;
    {
        std::lock_guard guard(threads_lock_);
        running.swap(workers_);
    }
    for (auto& worker : running)
        worker.thread.join();
}

void Workers::start_worker(std::function<void(std::stop_token exit)> routine)
{
    std::lock_guard guard(threads_lock_);
    // Threads that have finished are joined here (at once) so the list stays short.
    std::erase_if(workers_, [](Worker& worker) {
        if (!worker.finished->load())
            return false;
        worker.thread.join();
        return true;
    });
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([routine = std::move(routine), exit = exit_.get_token(), finished] {
        routine(exit);
        finished->store(true);
    });
    workers_.push_back({std::move(thread), std::move(finished)});
}
