#pragma once

#include "services/app_paths.h"

// Clears what downloads of an earlier run left behind, which no download row owns any more: the
// "temp/" folder (partial streams and their control files) of every video folder under
// video_dir, and every unfinished music file (one with an aria2 control file beside it) in
// music_dir with its control file and the engine's note of its address. Nothing outside those two
// folders is touched; links are removed, never followed.
void remove_leftover_downloads(const AppPaths& paths);
