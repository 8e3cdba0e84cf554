#include "videosite/part_stream_requests.h"

#include "services/loader.h"

PartStreamRequests::PartStreamRequests(const Workers& workers, UiKit& kit)
    : queue_(workers.queue(WorkService::VideoSite)), kit_(kit)
{}

PartStreamRequests::~PartStreamRequests()
{
    alive_.request_stop();
    queue_.cancel_owner(this);
}

void PartStreamRequests::ask(VideoSiteClient site, PartStreamBatch batch, OnAnswer on_answer,
                             std::function<void()> on_done)
{
    ++asking_;
    // The end is handed over after the answers, on the window thread, where asking_ is kept.
    auto done = [this, on_done = std::move(on_done)] {
        --asking_;
        on_done();
    };
    const RequestId id = queue_.submit(this, [site = std::move(site), batch = std::move(batch),
                                              on_answer = std::move(on_answer),
                                              done = std::move(done), alive = alive_.get_token(),
                                              &kit = kit_](std::stop_token queue) {
        // A cancel in the queue, the program's exit and the end of the page stop the requests.
        std::stop_source stop;
        const std::stop_callback on_cancel(queue, [&stop] { stop.request_stop(); });
        const std::stop_callback on_end(alive, [&stop] { stop.request_stop(); });
        // Hand-overs are dropped once the page has gone.
        const LoadRun run(kit, alive);
        for (std::size_t part = 0; part < batch.cids.size(); ++part) {
            // Each part gets the whole action time, however long the batch is.
            const VideoSiteClient asking = site.for_worker().with_stop(stop.get_token());
            StreamPair streams =
                asking.get_streams(batch.video_id, batch.cids[part], batch.video_quality,
                                   batch.audio_quality, batch.codec);
            if (batch.prepare_part && !streams.video_url.empty())
                batch.prepare_part(asking, part);
            run.show([on_answer, part, streams = std::move(streams)] { on_answer(part, streams); });
        }
        run.show(done);
    });
    // The pool is stopping: nothing will be handed over.
    if (id == 0)
        --asking_;
}
