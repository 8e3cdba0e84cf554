#include "download/row_progress.h"

#include "xl/xl_records.h"

#include <algorithm>
#include <cmath>

namespace {

using xl::state_downloading;
using xl::state_error;
using xl::state_pending;
using xl::state_stopped;
using xl::state_stopping;

bool stream_failed(const StreamReading& stream)
{
    return !stream.created || stream.status.state == state_error;
}

// The bytes of a stream that count as done: all of a complete one, never more than its total.
std::int64_t done_bytes(const TaskStatus& status)
{
    if (stream_complete(status))
        return status.total_bytes;
    return status.total_bytes > 0
               ? std::clamp<std::int64_t>(status.done_bytes, 0, status.total_bytes)
               : std::max<std::int64_t>(status.done_bytes, 0);
}

// Rounded down, so an unfinished row never shows a full bar.
int percent_of(std::int64_t done, std::int64_t total)
{
    if (total <= 0)
        return 0;
    const auto percent = static_cast<int>(
        std::floor(100.0 * static_cast<double>(done) / static_cast<double>(total)));
    return std::clamp(percent, 0, 99);
}

// The bar of a failed row is empty, whatever bytes arrived (the counter still shows them): a full
// or nearly full bar would read as a download that worked.
void describe_failure(const StreamReading& stream, RowProgress& row)
{
    row.failed = true;
    row.percent = 0;
    row.status = "错误";
    row.detail = stream.created ? stream.label + "：" + DownloadEngine::fail_text(stream.status)
                                : stream.label + "创建失败";
}

using Streams = std::vector<const StreamReading*>;

// Nothing runs: the row is paused once every stream has stopped; one still stopping is named.
void describe_idle(const Streams& unfinished, RowProgress& row)
{
    const auto stopping =
        std::find_if(unfinished.begin(), unfinished.end(), [](const StreamReading* stream) {
            return stream->status.state == state_stopping;
        });
    const StreamReading& shown = **(stopping != unfinished.end() ? stopping : unfinished.begin());
    row.status = DownloadEngine::state_text(shown.status);
    row.detail =
        shown.status.state == state_stopped ? "任务状态：已暂停" : "任务状态：" + row.status;
}

// "下载中" while any stream downloads, else the state of the first that waits to.
std::string describe_running(const Streams& unfinished)
{
    const auto downloading =
        std::find_if(unfinished.begin(), unfinished.end(), [](const StreamReading* stream) {
            return stream->status.state == state_downloading;
        });
    const auto shown =
        downloading != unfinished.end()
            ? downloading
            : std::find_if(unfinished.begin(), unfinished.end(), [](const StreamReading* stream) {
                  return stream_running(stream->status);
              });
    return "任务状态：" + DownloadEngine::state_text((*shown)->status);
}

} // namespace

bool stream_complete(const TaskStatus& status)
{
    return std::fabs(status.progress - 1.0f) < 1e-7f;
}

bool stream_running(const TaskStatus& status)
{
    return status.state == state_downloading || status.state == state_pending;
}

RowProgress row_progress(const std::vector<StreamReading>& streams)
{
    RowProgress row;
    std::int64_t done = 0;
    std::int64_t total = 0;
    std::int64_t speed = 0;
    row.complete = !streams.empty();
    for (const StreamReading& stream : streams) {
        done += done_bytes(stream.status);
        total += std::max<std::int64_t>(stream.status.total_bytes, 0);
        speed += std::max(stream.status.speed, 0);
        row.complete = row.complete && stream.created && stream_complete(stream.status);
    }
    row.counter = DownloadEngine::format_size(done) + "/" + DownloadEngine::format_size(total);
    row.percent = row.complete ? 100 : percent_of(done, total);

    Streams unfinished;
    for (const StreamReading& stream : streams) {
        if (!stream.created || !stream_complete(stream.status))
            unfinished.push_back(&stream);
    }
    const auto failed =
        std::find_if(unfinished.begin(), unfinished.end(),
                     [](const StreamReading* stream) { return stream_failed(*stream); });
    const bool running =
        std::any_of(unfinished.begin(), unfinished.end(),
                    [](const StreamReading* stream) { return stream_running(stream->status); });
    row.idle = !row.complete && !running;
    if (row.complete) {
        row.status = DownloadEngine::state_text(streams.front().status);
        row.detail = "任务状态：下载完成";
    } else if (failed != unfinished.end()) {
        describe_failure(**failed, row);
    } else if (!running) {
        describe_idle(unfinished, row);
    } else {
        row.status = DownloadEngine::format_size(speed) + "/s";
        row.detail = describe_running(unfinished);
    }
    return row;
}
