#pragma once

#include "data/run_directory.h"

#include <string>

// The program's working directories, each a full path ending in "/". Filled once at start-up and
// read-only afterwards; every feature places its files through it.
struct AppPaths
{
    std::string data_dir;
    std::string config_dir;
    std::string cover_dir;
    std::string barrage_dir;
    std::string video_dir;
    std::string wallpaper_dir;
    std::string music_dir;
    std::string icon_dir;
    std::string kernel_skin_dir;
};

// The directories under `run_dir` (given without a trailing "/").
AppPaths make_app_paths(const std::string& run_dir = run_directory());

// Creates the data and configuration directories (the first seven fields) that are missing;
// existing ones are left as they are. The two skin directories come with the program.
void create_app_directories(const AppPaths& paths);

// True when `target`, after resolving "." and ".." lexically, lies strictly inside `folder`.
// Every write whose file name comes from outside input is checked with it.
bool path_stays_inside(const std::string& folder, const std::string& target);
