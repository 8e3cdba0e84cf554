#pragma once

#include "download/download_record.h"
#include "services/app_paths.h"

#include <vector>

// Clears what downloads of an earlier run left behind that no task row of `kept` claims (files of
// a program that knew nothing of the task file, or of rows deleted while it was not running): in
// the "temp/" folder of every video folder under video_dir, the partial streams and their control
// files whose stem no video row of that folder has; in music_dir, every unfinished music file
// (one with an aria2 control file beside it) that no music row downloads, with its control file
// and the engine's note of its address. A temp/ folder left empty goes. Nothing outside those two
// folders is touched; links are removed, never followed.
void remove_leftover_downloads(const AppPaths& paths, const std::vector<DownloadRecord>& kept);
