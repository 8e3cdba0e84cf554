#pragma once

#include "task_params.h"
#include "task_view.h"

#include <aria2/aria2.h>
#include <optional>
#include <string>

// The process's one aria2 session. Every call must come from the thread that opened it.
class Aria2Session
{
public:
    Aria2Session() = default;
    Aria2Session(const Aria2Session&) = delete;
    Aria2Session& operator=(const Aria2Session&) = delete;

    // Starts the session with the given extra global options; false when aria2 refuses.
    bool open(const aria2::KeyVals& extra_options);
    // Ends every download at once and finishes the session.
    void close();

    // Adds a download, paused when asked; 0 when aria2 refuses its address or options.
    aria2::A2Gid add(const TaskParams& params, bool paused);
    // Pausing a running download takes effect during the following runs.
    bool pause(aria2::A2Gid gid, bool force);
    // False while the download is still being paused, and for one that is not paused.
    bool unpause(aria2::A2Gid gid);
    void remove(aria2::A2Gid gid);
    void set_option(const std::string& name, const std::string& value);

    // The download as aria2 reports it now; nothing when aria2 no longer knows it.
    std::optional<TaskProgress> progress(aria2::A2Gid gid);
    // Whether aria2 is transferring or halting any download.
    bool has_active_downloads();

    // Runs aria2's event loop once: returns after network activity, or after up to a second
    // when nothing happens.
    void run_once();
    // Makes the next run_once return without waiting, after a download was unpaused or added.
    void nudge();
    // Whether a download started, paused, stopped, completed or failed since the last call.
    bool take_events();

private:
    static int on_event(aria2::Session* session, aria2::DownloadEvent event, aria2::A2Gid gid,
                        void* user_data);

    aria2::Session* session_ = nullptr;
    // A download that is never run, only paused again to cut aria2's idle wait short.
    aria2::A2Gid wake_gid_ = 0;
    bool events_ = false;
};
