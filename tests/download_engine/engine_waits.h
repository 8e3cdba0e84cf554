#pragma once

#include "download/download_engine.h"

#include <chrono>
#include <string>
#include <thread>

// Polls the task until the condition holds; gives up (and the test fails on its checks) after
// half a minute.
template <typename Condition>
TaskStatus wait_for(DownloadEngine& engine, int handle, Condition condition)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    TaskStatus status = engine.query_task(handle);
    while (!condition(status) && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        status = engine.query_task(handle);
    }
    return status;
}

// A task that completed or failed.
inline bool finished(const TaskStatus& status)
{
    return status.state == 4 || status.state == 1;
}

// Downloads `url` into `save_dir` as `name` and waits until the task completes or fails; an
// error status with an invalid-task code when the engine refused to create it.
inline TaskStatus download_to_end(DownloadEngine& engine, const std::string& url,
                                  const std::string& save_dir, const std::string& name)
{
    TaskRequest request;
    request.url = url;
    request.file_name = name;
    request.save_dir = save_dir;
    request.no_auto_rename = true;
    request.resume = true;
    const int handle = engine.create_task(DownloadEngine::build_param(request));
    engine.start_task(handle);
    return wait_for(engine, handle, finished);
}
