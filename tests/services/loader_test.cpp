// The loader: fetches on a worker, hands the result to the window thread in one posted call,
// and stops outstanding fetches on a new start and at the program's exit.
#include "kit/qt/qt_ui_kit.h"
#include "net/web_fetch.h"
#include "services/loader.h"
#include "services/workers.h"
#include "support/qt_test_application.h"
#include "support/raw_listener.h"
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

class LoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensure_qt_application();
        // A window kit built with no forms is enough for posting calls to the window thread.
        kit_ = std::make_unique<QtUiKit>(WindowForms{});
    }

    // Handles window events until everything posted so far has run.
    void run_posted_calls()
    {
        // Posted calls run in order, so when this marker has run, every call posted before it has
        // run too.
        bool reached = false;
        kit_->post([&reached] { reached = true; });
        // qWaitFor handles Qt events while waiting, which is what lets the posted marker run.
        ASSERT_TRUE(QTest::qWaitFor([&reached] { return reached; }));
    }

    UiKit& kit() { return *kit_; }

private:
    std::unique_ptr<QtUiKit> kit_;
};

// What a fetch of the mute site ended with, seen from the test thread.
struct Outcome
{
    std::mutex lock;
    bool done = false;
    std::string error;

    // Called on the worker thread and read from the test thread, so both sides take the lock.
    void record(const WebResponse& response)
    {
        const std::lock_guard guard(lock);
        error = response.error;
        done = true;
    }
    bool finished()
    {
        const std::lock_guard guard(lock);
        return done;
    }
};

// A fetch that waits on the site until it is stopped, recording how it ended.
auto fetch_from(const RawListener& site, Outcome& outcome)
{
    // The URL is copied into the fetch, but the outcome is held by reference and must outlive it.
    return [url = site.url(), &outcome](const LoadRun& run) {
        WebRequest request{url};
        // The run's stop is handed to the request, so a stop of the load ends the wait on the mute
        // site.
        request.stop = run.stop();
        const WebResponse response = web_fetch(request);
        outcome.record(response);
        // The fetch's result is the error text, so the consumer gets a string.
        return response.error;
    };
}

TEST_F(LoaderTest, TheResultIsHandedToTheWindowThreadInOneCall)
{
    Workers workers;
    Loader loader(workers, kit(), WorkService::VideoSite);
    const std::thread::id window_thread = std::this_thread::get_id();
    // Written on the worker and read on the test thread, so it is atomic.
    std::atomic<std::thread::id> fetch_thread;
    std::thread::id consume_thread;
    std::vector<std::vector<int>> handed;
    std::vector<std::string> progress;
    loader.start(
        [&](const LoadRun& run) {
            fetch_thread = std::this_thread::get_id();
            // show hands a call to the window thread, which is why the progress list is touched
            // without a lock.
            run.show([&progress] { progress.push_back("half"); });
            return std::vector<int>{1, 2, 3};
        },
        [&](std::vector<int> batch) {
            consume_thread = std::this_thread::get_id();
            handed.push_back(std::move(batch));
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !handed.empty(); }));
    // The batch has arrived, and the progress call was posted before it, so flushing posted calls
    // makes the progress check reliable.
    run_posted_calls();

    EXPECT_NE(fetch_thread.load(), window_thread);
    EXPECT_EQ(consume_thread, window_thread);
    // Exactly one batch shows the result came in a single call.
    EXPECT_EQ(handed, (std::vector<std::vector<int>>{{1, 2, 3}}));
    EXPECT_EQ(progress, std::vector<std::string>{"half"});
}

TEST_F(LoaderTest, ANewStartStopsTheLoadBeforeAndDropsItsResult)
{
    RawListener site(RawListener::Behaviour::Mute);
    Workers workers;
    Loader loader(workers, kit(), WorkService::VideoSite);
    Outcome first;
    std::vector<std::string> handed;
    const auto consume = [&handed](std::string result) { handed.push_back(std::move(result)); };
    loader.start(fetch_from(site, first), consume);
    // Waiting until the site has read the request makes sure the first fetch is really under way
    // when the second start comes.
    ASSERT_TRUE(wait_until([&] { return site.requests_read() == 1; }));

    loader.start([](const LoadRun&) { return std::string("second"); }, consume);
    ASSERT_TRUE(wait_until([&] { return first.finished(); }));
    // A stopped fetch ends with the error "stopped".
    EXPECT_EQ(first.error, "stopped");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !handed.empty(); }));
    // Flushing posted calls first ensures that a result from the first load, had one been posted,
    // would show here.
    run_posted_calls();
    EXPECT_EQ(handed, std::vector<std::string>{"second"});
}

TEST_F(LoaderTest, TheProgramsExitStopsAnOutstandingFetch)
{
    RawListener site(RawListener::Behaviour::Mute);
    // Held by pointer so the workers can be destroyed in the middle of the test.
    auto workers = std::make_unique<Workers>();
    Loader loader(*workers, kit(), WorkService::VideoSite);
    Outcome outcome;
    bool consumed = false;
    loader.start(fetch_from(site, outcome), [&consumed](const std::string&) { consumed = true; });
    ASSERT_TRUE(wait_until([&] { return site.requests_read() == 1; }));

    // The workers wait for their threads: this returns once the fetch has ended.
    workers.reset();
    // A plain assert is used, not a wait, because the reset has already joined the worker.
    ASSERT_TRUE(outcome.finished());
    EXPECT_EQ(outcome.error, "stopped");
    run_posted_calls();
    // Posted calls are flushed first, so a late result would have been consumed by now.
    EXPECT_FALSE(consumed);
}

TEST_F(LoaderTest, AMutedServiceHoldsUpOnlyItsOwnLoads)
{
    RawListener site(RawListener::Behaviour::Mute);
    Workers workers;
    // This loader fills the VideoSite service with a fetch that never answers.
    Loader stuck(workers, kit(), WorkService::VideoSite);
    Outcome outcome;
    stuck.start(fetch_from(site, outcome), [](const std::string&) {});
    ASSERT_TRUE(wait_until([&] { return site.requests_read() == 1; }));

    std::vector<std::string> handed;
    Loader music(workers, kit(), WorkService::Music);
    Loader wallpapers(workers, kit(), WorkService::WallpaperCatalog);
    music.start([](const LoadRun&) { return std::string("music"); },
                [&handed](std::string result) { handed.push_back(std::move(result)); });
    wallpapers.start([](const LoadRun&) { return std::string("wallpapers"); },
                     [&handed](std::string result) { handed.push_back(std::move(result)); });
    // Both loads on other services finish while the VideoSite fetch is still waiting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return handed.size() == 2; }));
    EXPECT_FALSE(outcome.finished());
}

} // namespace
