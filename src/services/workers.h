#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

// The outside services (and local work) whose requests are queued apart, so a slow service
// holds up only its own requests.
enum class WorkService { VideoSite, Music, WallpaperCatalog, Content, Local };

using RequestId = std::uint64_t;

// A small pool of threads shared by one work queue per service. A job is queued with the owner
// it belongs to (a page's loader) and gets an id; each service runs at most a few jobs at once
// and starts the rest in order. A job is cancelled by its id, with every job of its owner, or at
// exit: a waiting job is dropped without running, a running one sees its stop token set. The
// destructor stops every job and waits for the threads, so no job outlives the state it uses.
class Workers
{
public:
    using Job = std::function<void(std::stop_token stop)>;

    explicit Workers(int threads = default_threads);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    RequestId submit(WorkService service, const void* owner, Job job);
    void cancel(RequestId id);
    void cancel_owner(const void* owner);
    // How many jobs of `service` may run at the same time (at least 1).
    void set_parallel(WorkService service, int jobs);

    static constexpr int default_threads = 8;

private:
    struct Pending
    {
        RequestId id;
        const void* owner;
        Job job;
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
        int parallel = 4;
    };

    void serve();
    // The next job a thread may start, from the first service with room; false when none.
    bool take_next(Pending& job, std::stop_token& stop, Queue*& queue);

    std::mutex lock_;
    std::condition_variable wake_;
    bool exiting_ = false;
    RequestId last_id_ = 0;
    std::map<WorkService, Queue> queues_;
    std::vector<std::thread> threads_;
};
