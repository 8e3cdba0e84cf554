#pragma once

#include "task_view.h"

#include <cstdint>

// aria2 counts a download in whole blocks of 16 KiB, so a slow download's count stands still for
// seconds while its bytes reach the disk, and a download aria2 starts again counts nothing until
// it has read its control file. The download's own file tells how far it has come.
//
// Joins the last reading of a download with aria2's new one and `on_disk`, the size of the
// download's own file (0 when the file is not this download's):
// - a total, once announced, stays until another one is announced;
// - a file that one connection fetches front to back holds only received bytes, so its size is
//   the count;
// - a count that the file still holds is never taken back.
TaskProgress counted_from_disk(const TaskProgress& last, TaskProgress reading,
                               std::int64_t on_disk);
