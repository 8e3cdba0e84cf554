#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

// Starts the background page loads (search, music and wallpaper pages) and owns the loader lock
// they share, so only one of them talks to its service at a time. The user-interface thread
// never takes the lock. The threads are not waited for while the program runs; at exit the
// destructor stops them (through the token each routine gets) and waits for them, so none
// outlives the state it uses.
class Workers
{
public:
    Workers() = default;
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Runs `routine` on a new thread at once; its token is stopped when the program exits.
    void start_worker(std::function<void(std::stop_token exit)> routine);

    // The lock a page load holds for its whole request.
    std::mutex& loader_lock() { return loader_lock_; }

private:
    std::mutex loader_lock_;
    std::mutex threads_lock_;
    std::stop_source exit_;
    struct Worker
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::vector<Worker> workers_;
};
