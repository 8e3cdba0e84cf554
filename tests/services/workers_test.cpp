// The work pool: one queue per service, a bound on the jobs a service runs at once, jobs started
// in order, and cancels by id, by owner and at exit.
#include "services/workers.h"
#include "support/wait_until.h"

#include <algorithm>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Jobs that wait until the test opens their gate, recording when they start.
class GatedJobs
{
public:
    WorkJob job(int number)
    {
        return [this, number](std::stop_token stop) {
            std::unique_lock guard(lock_);
            started_.push_back(number);
            ++running_;
            peak_ = std::max(peak_, running_);
            // A stop request wakes the wait as well.
            opened_.wait(guard, stop, [&] { return open_; });
            if (stop.stop_requested())
                stopped_.push_back(number);
            --running_;
            ++finished_;
        };
    }
    void open()
    {
        {
            const std::lock_guard guard(lock_);
            open_ = true;
        }
        opened_.notify_all();
    }
    std::vector<int> started()
    {
        const std::lock_guard guard(lock_);
        return started_;
    }
    std::vector<int> stopped()
    {
        const std::lock_guard guard(lock_);
        return stopped_;
    }
    int peak()
    {
        const std::lock_guard guard(lock_);
        return peak_;
    }
    int finished()
    {
        const std::lock_guard guard(lock_);
        return finished_;
    }

private:
    std::mutex lock_;
    std::condition_variable_any opened_;
    bool open_ = false;
    int running_ = 0;
    int peak_ = 0;
    int finished_ = 0;
    std::vector<int> started_;
    std::vector<int> stopped_;
};

TEST(Workers, AServiceRunsAtMostItsBoundAtOnceAndStartsTheRestInOrder)
{
    for (const int bound : {1, 2}) {
        GatedJobs jobs;
        Workers workers(8);
        workers.set_parallel(WorkService::Music, bound);
        for (int number = 1; number <= 5; ++number)
            workers.submit(WorkService::Music, nullptr, jobs.job(number));
        ASSERT_TRUE(wait_until([&] { return jobs.started().size() == std::size_t(bound); }));
        // The first jobs queued are the ones running.
        std::vector<int> first = jobs.started();
        std::sort(first.begin(), first.end());
        const std::vector<int> expected_first =
            bound == 1 ? std::vector<int>{1} : std::vector<int>{1, 2};
        EXPECT_EQ(first, expected_first) << bound;
        jobs.open();
        ASSERT_TRUE(wait_until([&] { return jobs.finished() == 5; })) << bound;
        EXPECT_EQ(jobs.peak(), bound);
        // One at a time, they run exactly in the order they were queued.
        if (bound == 1) {
            EXPECT_EQ(jobs.started(), (std::vector<int>{1, 2, 3, 4, 5}));
        }
    }
}

TEST(Workers, AFullServiceLeavesTheOthersTheirThreads)
{
    GatedJobs held;
    GatedJobs free;
    Workers workers(4);
    workers.set_parallel(WorkService::VideoSite, 3);
    for (int number = 1; number <= 6; ++number)
        workers.submit(WorkService::VideoSite, nullptr, held.job(number));
    // The held service takes its three threads; the jobs start on them in their own time.
    ASSERT_TRUE(wait_until([&] { return held.started().size() == 3u; }));
    free.open();
    workers.submit(WorkService::WallpaperCatalog, nullptr, free.job(1));
    ASSERT_TRUE(wait_until([&] { return free.finished() == 1; }));
    EXPECT_EQ(held.started().size(), 3u);
    held.open();
    ASSERT_TRUE(wait_until([&] { return held.finished() == 6; }));
}

TEST(Workers, CancelsDropWaitingJobsAndStopRunningOnes)
{
    GatedJobs jobs;
    Workers workers(8);
    workers.set_parallel(WorkService::VideoSite, 1);
    int page = 0;
    int other_page = 0;
    const RequestId first = workers.submit(WorkService::VideoSite, &page, jobs.job(1));
    const RequestId second = workers.submit(WorkService::VideoSite, &page, jobs.job(2));
    workers.submit(WorkService::VideoSite, &other_page, jobs.job(3));
    workers.submit(WorkService::VideoSite, &page, jobs.job(4));
    ASSERT_TRUE(wait_until([&] { return jobs.started().size() == 1; }));

    // A waiting job cancelled by id never runs.
    workers.cancel(second);
    // The running job and the waiting ones of its owner are all cancelled together.
    workers.cancel_owner(&page);
    ASSERT_TRUE(wait_until([&] { return jobs.started().size() == 2; }));
    EXPECT_EQ(jobs.stopped(), std::vector<int>{1});
    jobs.open();
    ASSERT_TRUE(wait_until([&] { return jobs.finished() == 2; }));
    EXPECT_EQ(jobs.started(), (std::vector<int>{1, 3}));
    // A finished job's id cancels nothing.
    workers.cancel(first);
}

TEST(Workers, TheExitStopsRunningJobsAndDropsWaitingOnes)
{
    GatedJobs jobs;
    auto workers = std::make_unique<Workers>(2);
    workers->set_parallel(WorkService::Local, 1);
    workers->submit(WorkService::Local, nullptr, jobs.job(1));
    workers->submit(WorkService::Local, nullptr, jobs.job(2));
    ASSERT_TRUE(wait_until([&] { return jobs.started().size() == 1; }));
    // The destructor stops the running job and waits for it.
    workers.reset();
    EXPECT_EQ(jobs.started(), std::vector<int>{1});
    EXPECT_EQ(jobs.stopped(), std::vector<int>{1});
}

} // namespace
