/*
 * One pool of threads serves a queue per WorkService, each with its own limit on running jobs.
 * submit() queues a job under a fresh id. serve() threads take jobs whenever a service has room,
 * run them without the lock under their own stop token, then erase them. Cancels drop waiting jobs
 * and request a stop on running ones. Workers and its threads share this state through a
 * shared_ptr; destruction stops everything and joins.
 */
#include "services/workers.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

struct WorkPoolState
{
    struct Pending
    {
        RequestId id = 0;
        const void* owner = nullptr;
        WorkJob job;
    };
    struct Running
    {
        const void* owner;
        std::stop_source stop;
    };
    struct Queue
    {
        std::deque<Pending> pending;
        std::map<RequestId, Running> running;
        // Default limit; set_parallel changes it, never below 1.
        int parallel = 4;
    };

    std::mutex lock;
    std::condition_variable wake;
    bool exiting = false;
    RequestId last_id = 0;
    std::map<WorkService, Queue> queues;

    RequestId submit(WorkService service, const void* owner, WorkJob job)
    {
        RequestId id = 0;
        {
            const std::lock_guard guard(lock);
            // After stop_all a submission is refused with id 0, which no job has, since ids start
            // at 1.
            if (exiting)
                return 0;
            id = ++last_id;
            queues[service].pending.push_back({id, owner, std::move(job)});
        }
        // One new job needs only one waiting thread.
        wake.notify_one();
        return id;
    }

    // Cancels every job `matches` picks, waiting or running.
    template <typename Matches> void cancel_where(Matches matches)
    {
        const std::lock_guard guard(lock);
        for (auto& [service, queue] : queues) {
            // Waiting jobs are dropped unrun; running ones only get a stop request and end when
            // they check their token.
            std::erase_if(queue.pending,
                          [&](const Pending& job) { return matches(job.id, job.owner); });
            for (auto& [id, running] : queue.running) {
                if (matches(id, running.owner))
                    running.stop.request_stop();
            }
        }
    }

    // The next job a thread may start, from the first service with room; false when none.
    bool take_next(Pending& job, std::stop_token& stop, Queue*& taken_from)
    {
        // The map iterates in WorkService order, so an earlier service with pending work and a
        // free slot is served before later ones.
        for (auto& [service, queue] : queues) {
            if (queue.pending.empty() || static_cast<int>(queue.running.size()) >= queue.parallel)
                continue;
            job = std::move(queue.pending.front());
            queue.pending.pop_front();
            // Registered under the lock before the job runs, so a cancel arriving meanwhile
            // reaches its stop source.
            const auto [at, added] = queue.running.emplace(job.id, Running{job.owner, {}});
            stop = at->second.stop.get_token();
            taken_from = &queue;
            return true;
        }
        return false;
    }

    void serve()
    {
        std::unique_lock guard(lock);
        for (;;) {
            Pending job;
            std::stop_token stop;
            Queue* queue = nullptr;
            wake.wait(guard, [&] { return exiting || take_next(job, stop, queue); });
            // The queue stays null only when exiting was set before a job was taken, and the
            // thread then ends.
            if (queue == nullptr)
                return;
            // Unlocked so other threads can take jobs and cancels can proceed while this job runs.
            guard.unlock();
            job.job(stop);
            // The job's own state goes before the queue learns it is done.
            job.job = nullptr;
            guard.lock();
            // The pointer stays valid: map entries are never erased and their nodes do not move.
            queue->running.erase(job.id);
            // A slot of this service is free again.
            wake.notify_all();
        }
    }

    void stop_all()
    {
        {
            const std::lock_guard guard(lock);
            exiting = true;
            for (auto& [service, queue] : queues) {
                queue.pending.clear();
                for (auto& [id, running] : queue.running)
                    running.stop.request_stop();
            }
        }
        wake.notify_all();
    }
};

RequestId WorkQueue::submit(const void* owner, WorkJob job) const
{
    return pool_->submit(service_, owner, std::move(job));
}

void WorkQueue::cancel(RequestId id) const
{
    pool_->cancel_where([id](RequestId job, const void*) { return job == id; });
}

void WorkQueue::cancel_owner(const void* owner) const
{
    pool_->cancel_where([owner](RequestId, const void* job) { return job == owner; });
}

Workers::Workers(int threads) : state_(std::make_shared<WorkPoolState>())
{
    for (const WorkService service :
         {WorkService::VideoSite, WorkService::Music, WorkService::WallpaperCatalog,
          WorkService::Content, WorkService::Local})
        state_->queues[service];
    // At least one thread, even for zero or a negative count.
    for (int thread = 0; thread < std::max(threads, 1); ++thread)
        threads_.emplace_back([state = state_] { state->serve(); });
}

Workers::~Workers()
{
    // Waiting jobs are cleared and running ones asked to stop; join then waits for them to return.
    state_->stop_all();
    for (auto& thread : threads_)
        thread.join();
}

RequestId Workers::submit(WorkService service, const void* owner, WorkJob job)
{
    return state_->submit(service, owner, std::move(job));
}

void Workers::cancel(RequestId id)
{
    state_->cancel_where([id](RequestId job, const void*) { return job == id; });
}

void Workers::cancel_owner(const void* owner)
{
    state_->cancel_where([owner](RequestId, const void* of) { return of == owner; });
}

void Workers::set_parallel(WorkService service, int jobs)
{
    {
        const std::lock_guard guard(state_->lock);
        // The notify lets waiting threads start jobs when the limit was raised.
        state_->queues[service].parallel = std::max(jobs, 1);
    }
    state_->wake.notify_all();
}
