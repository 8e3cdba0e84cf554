#include "disk_count.h"

#include "task_options.h"

#include <algorithm>

TaskProgress counted_from_disk(const TaskProgress& last, TaskProgress reading, std::int64_t on_disk)
{
    if (reading.total_bytes <= 0)
        reading.total_bytes = last.total_bytes;
    const std::int64_t total = reading.total_bytes;
    // Only a known length tells that aria2 does not split the file over several connections,
    // whose ranges leave holes below the file's end.
    const bool front_to_back = total > 0 && total < 2 * min_range_bytes;
    std::int64_t done = reading.done_bytes;
    if (front_to_back)
        done = std::max(done, std::min(on_disk, total));
    if (last.done_bytes <= on_disk)
        done = std::max(done, last.done_bytes);
    reading.done_bytes = total > 0 ? std::min(done, total) : done;
    return reading;
}
