#pragma once

#include "services/workers.h"
#include "videosite/video_site_client.h"

#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

class UiKit;

// The parts of one video whose streams a download command asks for, with the qualities and codec
// chosen when the command ran.
struct PartStreamBatch
{
    std::string video_id;
    std::string video_quality;
    std::string audio_quality;
    std::string codec;
    std::vector<std::string> cids;
    // Run on the worker for each part whose streams the site gave, before its answer is handed
    // over: what the part's download needs besides its streams (see write_part_extras).
    std::function<void(const VideoSiteClient& site, std::size_t part)> prepare_part{};
};

// Asks the site for the streams of parts on the video-site work queue, so the window never waits
// on the site. The parts of a batch are asked one after the other in their order, and each answer
// is handed to the window thread as it arrives; a batch's end is handed over after its last
// answer. Batches run side by side, as the queue allows. The destructor stops every batch: what
// has not been handed over yet is dropped. Call ask() on the window thread.
class PartStreamRequests
{
public:
    // One answer: the index of the part in its batch and its streams (empty when the site did not
    // give them).
    using OnAnswer = std::function<void(std::size_t part, const StreamPair& streams)>;

    PartStreamRequests(const Workers& workers, UiKit& kit);
    ~PartStreamRequests();
    PartStreamRequests(const PartStreamRequests&) = delete;
    PartStreamRequests& operator=(const PartStreamRequests&) = delete;

    // `site` is a worker's copy (VideoSiteClient::for_worker) made when the command ran.
    void ask(VideoSiteClient site, PartStreamBatch batch, OnAnswer on_answer,
             std::function<void()> on_done);
    // How many batches have not handed over their end yet.
    int batches_asking() const { return asking_; }

private:
    WorkQueue queue_;
    UiKit& kit_;
    std::stop_source alive_;
    int asking_ = 0;
};
