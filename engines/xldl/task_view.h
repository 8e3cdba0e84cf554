#pragma once

#include "peer_check.h"

#include <cstdint>
#include <optional>
#include <string>

// Where a task stands as the engine thread last saw it in aria2.
enum class TaskPhase {
    // Created or restarted; aria2 has not reported on it yet.
    pending,
    // Allowed to run, waiting for a free download slot.
    waiting,
    active,
    paused,
    // aria2 gave up for a reason its code does not tell (a host that never answered, a file that
    // changed length); the engine looks at the host to tell why.
    checking,
    complete,
    failed,
};

// The engine thread's last reading of one download.
struct TaskProgress
{
    TaskPhase phase = TaskPhase::pending;
    // A failure code of the information record, for a failed task.
    std::int32_t fail_code = 0;
    std::int64_t total_bytes = 0;
    std::int64_t done_bytes = 0;
    std::int32_t speed = 0;
    std::int32_t connections = 0;

    bool finished() const { return phase == TaskPhase::complete || phase == TaskPhase::failed; }
    // aria2 no longer runs the download.
    bool ended() const { return finished() || phase == TaskPhase::checking; }
};

// What a status query answers for one task: the engine thread's last reading joined with what
// the caller last asked of the task.
struct TaskView
{
    std::string file_name;
    TaskProgress progress;
    // Set by XL_StartTask, cleared by XL_StopTask and XL_ForceStopTask.
    bool want_running = false;
    bool force_stop = false;
    // A start after a failure that the engine thread has not acted on yet.
    bool restart = false;
};

// The record's state for the view: a task the caller stopped but aria2 still runs is stopping.
std::int32_t state_of(const TaskView& view);

// The record's failure code for one of aria2's error codes, given whether the host answered the
// download; nothing for a network failure before any answer, or for aria2's catch-all code, whose
// cause only a look at the host tells (see peer_check.h).
std::optional<std::int32_t> fail_code_for(int aria2_error, bool answered);

// The record's failure code for what a look at the host of a failed download found.
std::int32_t fail_code_for(PeerCheck check);

// Fills a zeroed task-information record. The progress reaches 1.0 only for a complete task:
// a fraction of a large file that rounds to 1.0 in float would pass for a finished download.
void write_task_info(const TaskView& view, std::uint8_t* record);
