/*
 * Hands out indices from one shared atomic counter to up to `limit` threads, the caller among
 * them, so each index below `count` runs exactly once.
 */
#include "music/bounded_jobs.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void run_bounded(std::size_t count, std::size_t limit,
                 const std::function<void(std::size_t index)>& job)
{
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t index = next++; index < count; index = next++)
            job(index);
    };
    // A limit of 0 counts as 1, and a count of 0 leaves the loop in work() with nothing to run.
    const std::size_t threads = std::min(count, std::max<std::size_t>(limit, 1));
    if (threads <= 1) {
        work();
        return;
    }
    // Destroying the jthreads joins them, so the function returns only after every job.
    std::vector<std::jthread> helpers;
    helpers.reserve(threads - 1);
    for (std::size_t i = 1; i < threads; ++i)
        helpers.emplace_back(work);
    work();
}
