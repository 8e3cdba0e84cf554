#include "services/loader.h"

#include "kit/window_kit.h"
#include "services/workers.h"

void LoadRun::show(std::function<void()> update) const
{
    if (stopped())
        return;
    // Checked again on the window thread, where stops are requested, so no stale update runs.
    kit_.post([stop = stop_, update = std::move(update)] {
        if (!stop.stop_requested())
            update();
    });
}

void Loader::stop()
{
    current_.request_stop();
    queue_.cancel(current_id_);
}

void Loader::launch(Work work)
{
    stop();
    current_ = std::stop_source();
    current_id_ = queue_.submit(this, [load = current_, work = std::move(work),
                                       &kit = kit_](std::stop_token queue) mutable {
        // A cancel in the queue and the program's exit stop the load as well.
        const std::stop_callback on_cancel(queue, [&load] { load.request_stop(); });
        const LoadRun run(kit, load.get_token());
        run.show(work(run));
    });
}
