#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One download as the program asked for it, with the user agent in force when it was created.
struct TaskParams
{
    std::string url;
    std::string referer;
    std::string cookies;
    // Empty lets the server's answer or the address name the file.
    std::string file_name;
    // Folder of the file; a trailing "/" is optional.
    std::string save_dir;
    bool origin_only = false;
    bool no_auto_rename = false;
    bool resume = false;
    std::string user_agent;
};

// Reads a task-parameter record. Nothing when the address, file name or folder is empty, since
// the engine cannot place such a download.
std::optional<TaskParams> read_task_param(const std::uint8_t* record);
