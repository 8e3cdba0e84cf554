#pragma once

#include "services/workers.h"

#include <functional>
#include <stop_token>
#include <utility>

class UiKit;

// What a fetch running on a worker gets from its loader: the stop token to hand to each of its
// requests, and show(), which runs a small update (a progress text) on the window thread.
class LoadRun
{
public:
    LoadRun(UiKit& kit, std::stop_token stop) : kit_(kit), stop_(std::move(stop)) {}

    const std::stop_token& stop() const { return stop_; }
    bool stopped() const { return stop_.stop_requested(); }
    // Posts `update` to the window thread and returns at once; the update is dropped when the
    // load has been stopped before it runs.
    void show(std::function<void()> update) const;

private:
    UiKit& kit_;
    std::stop_token stop_;
};

// Fetches on a worker, hands over on the window thread. start(fetch, consume) queues
// `fetch(const LoadRun&)` on the work queue of the loader's service, then hands its result to
// `consume(result)` in one call posted to the window thread, so the window never waits on the
// network and gets the whole batch at once. The fetch must not touch the page or its controls: it
// takes what it needs by value (inputs are read on the window thread before start) and passes
// run.stop() to every request.
//
// A load is stopped by the next start, by stop(), by the loader's destruction and by the
// program's exit (Workers): a load still waiting in its queue never runs, a running one's requests
// end at once as failures, and its result and updates are dropped, so `consume` only ever sees the
// latest load. Call start and stop on the window thread.
class Loader
{
public:
    Loader(const Workers& workers, UiKit& kit, WorkService service)
        : queue_(workers.queue(service)), kit_(kit)
    {}
    ~Loader() { stop(); }
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    template <typename Fetch, typename Consume> void start(Fetch fetch, Consume consume)
    {
        launch([fetch = std::move(fetch), consume = std::move(consume)](const LoadRun& run) {
            return std::function<void()>(
                [consume, result = fetch(run)]() mutable { consume(std::move(result)); });
        });
    }

    void stop();

private:
    // Work done on the worker; it returns the hand-over to run on the window thread.
    using Work = std::function<std::function<void()>(const LoadRun& run)>;
    void launch(Work work);

    WorkQueue queue_;
    UiKit& kit_;
    std::stop_source current_;
    RequestId current_id_ = 0;
};
