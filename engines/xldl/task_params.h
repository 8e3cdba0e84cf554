#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One download as the program asked for it, with the user agent in force when it was created.
struct TaskParams
{
    std::string url;
    // Addresses of the same file tried after `url`, in order.
    std::vector<std::string> backup_urls;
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

// Reads a task-parameter record as it stands (nothing for a null record); every way of creating a
// task checks the result with refusal_of.
std::optional<TaskParams> read_task_param(const std::uint8_t* record);

// The failure code that refuses a download, 0 when it may be created: the address and every
// backup address must be http or https (else the invalid-address code), the file name a plain name
// that fits the information record and the folder not empty (else the create-file code).
std::int32_t refusal_of(const TaskParams& params);
