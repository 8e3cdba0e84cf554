#include "services/workers.h"

#include <algorithm>

Workers::Workers(int threads)
{
    for (const WorkService service :
         {WorkService::VideoSite, WorkService::Music, WorkService::WallpaperCatalog,
          WorkService::Content, WorkService::Local})
        queues_[service];
    for (int thread = 0; thread < std::max(threads, 1); ++thread)
        threads_.emplace_back([this] { serve(); });
}

Workers::~Workers()
{
    {
        const std::lock_guard guard(lock_);
        exiting_ = true;
        for (auto& [service, queue] : queues_) {
            queue.pending.clear();
            for (auto& [id, running] : queue.running)
                running.stop.request_stop();
        }
    }
    wake_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

RequestId Workers::submit(WorkService service, const void* owner, Job job)
{
    RequestId id = 0;
    {
        const std::lock_guard guard(lock_);
        if (exiting_)
            return 0;
        id = ++last_id_;
        queues_[service].pending.push_back({id, owner, std::move(job)});
    }
    wake_.notify_one();
    return id;
}

void Workers::cancel(RequestId id)
{
    const std::lock_guard guard(lock_);
    for (auto& [service, queue] : queues_) {
        std::erase_if(queue.pending, [id](const Pending& job) { return job.id == id; });
        if (const auto found = queue.running.find(id); found != queue.running.end())
            found->second.stop.request_stop();
    }
}

void Workers::cancel_owner(const void* owner)
{
    const std::lock_guard guard(lock_);
    for (auto& [service, queue] : queues_) {
        std::erase_if(queue.pending, [owner](const Pending& job) { return job.owner == owner; });
        for (auto& [id, running] : queue.running) {
            if (running.owner == owner)
                running.stop.request_stop();
        }
    }
}

void Workers::set_parallel(WorkService service, int jobs)
{
    {
        const std::lock_guard guard(lock_);
        queues_[service].parallel = std::max(jobs, 1);
    }
    wake_.notify_all();
}

bool Workers::take_next(Pending& job, std::stop_token& stop, Queue*& queue)
{
    for (auto& [service, candidate] : queues_) {
        if (candidate.pending.empty() ||
            static_cast<int>(candidate.running.size()) >= candidate.parallel)
            continue;
        job = std::move(candidate.pending.front());
        candidate.pending.pop_front();
        const auto [at, added] = candidate.running.emplace(job.id, Running{job.owner, {}});
        stop = at->second.stop.get_token();
        queue = &candidate;
        return true;
    }
    return false;
}

void Workers::serve()
{
    std::unique_lock guard(lock_);
    for (;;) {
        Pending job;
        std::stop_token stop;
        Queue* queue = nullptr;
        wake_.wait(guard, [&] { return exiting_ || take_next(job, stop, queue); });
        if (queue == nullptr)
            return;
        guard.unlock();
        job.job(stop);
        // The job's own state goes before the queue learns it is done.
        job.job = nullptr;
        guard.lock();
        queue->running.erase(job.id);
        // A slot of this service is free again.
        wake_.notify_all();
    }
}
