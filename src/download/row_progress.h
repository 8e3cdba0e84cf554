#pragma once

#include "download/download_engine.h"

#include <string>
#include <vector>

// One engine task of a download row as read at a monitor tick.
struct StreamReading
{
    // How the row names the stream: "视频任务", "音频任务" or "音乐任务".
    std::string label;
    // False when the engine refused to create the task.
    bool created = false;
    TaskStatus status;
};

// What a download row shows for its streams at one tick, all worked out from the same readings,
// so the counter, the bar and the texts never tell different stories.
struct RowProgress
{
    // Bytes done and total of all streams together: "16 KB/52.38 KB".
    std::string counter;
    // The bar: done over total, 100 only when every stream is complete, 0 when one failed.
    int percent = 0;
    // The speed while running; otherwise the state's text.
    std::string status;
    // The detail line: the row's state, or which stream failed and why.
    std::string detail;
    bool complete = false;
    // A stream failed, or could not be created.
    bool failed = false;
    // Nothing is running: the pause button offers to resume.
    bool idle = false;
};

// Whether the engine reports the task complete.
bool stream_complete(const TaskStatus& status);

// Whether the engine is fetching the task or about to.
bool stream_running(const TaskStatus& status);

RowProgress row_progress(const std::vector<StreamReading>& streams);
