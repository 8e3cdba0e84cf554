#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Starts the background page loads (search, music and wallpaper pages) and owns the loader lock
// they share, so only one of them talks to its service at a time. The user-interface thread
// never takes the lock. The threads are not waited for while the program runs; at exit the
// destructor waits for those still running, so none outlives the state it uses.
class Workers
{
public:
    Workers() = default;
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Runs `routine(argument)` on a new thread at once.
    void start_worker(std::function<void(int)> routine, int argument);

    // The lock a page load holds for its whole request.
    std::mutex& loader_lock() { return loader_lock_; }

private:
    std::mutex loader_lock_;
    std::mutex threads_lock_;
    struct Worker
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::vector<Worker> workers_;
};
