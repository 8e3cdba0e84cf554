#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

// The outside services (and local work) whose requests are queued apart, so a slow service
// holds up only its own requests.
enum class WorkService { VideoSite, Music, WallpaperCatalog, Content, Local };

using RequestId = std::uint64_t;
using WorkJob = std::function<void(std::stop_token stop)>;

struct WorkPoolState;

// The queue of one service in the pool, as a page's loader holds it. It stays safe to use after
// the pool has gone: then it queues nothing and cancels nothing.
class WorkQueue
{
public:
    // Queues `job` for `owner`; 0 when the pool is stopping and the job was not queued.
    RequestId submit(const void* owner, WorkJob job) const;
    void cancel(RequestId id) const;
    // Cancels every job of `owner`, waiting or running.
    void cancel_owner(const void* owner) const;

private:
    friend class Workers;
    WorkQueue(std::shared_ptr<WorkPoolState> pool, WorkService service)
        : pool_(std::move(pool)), service_(service)
    {}

    std::shared_ptr<WorkPoolState> pool_;
    WorkService service_;
};

// A small pool of threads shared by one work queue per service. A job is queued with the owner
// it belongs to (a page's loader) and gets an id; each service runs at most a few jobs at once
// and starts the rest in order. A job is cancelled by its id, with every job of its owner, or at
// exit: a waiting job is dropped without running, a running one sees its stop token set. The
// destructor stops every job and waits for the threads, so no job outlives the state it uses.
class Workers
{
public:
    explicit Workers(int threads = default_threads);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    WorkQueue queue(WorkService service) const { return {state_, service}; }
    RequestId submit(WorkService service, const void* owner, WorkJob job);
    void cancel(RequestId id);
    void cancel_owner(const void* owner);
    // How many jobs of `service` may run at the same time (at least 1).
    void set_parallel(WorkService service, int jobs);

    static constexpr int default_threads = 8;

private:
    std::shared_ptr<WorkPoolState> state_;
    std::vector<std::thread> threads_;
};
