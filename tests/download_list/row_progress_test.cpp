// What a download row shows from its streams' readings at one tick.
#include "download/row_progress.h"

#include <gtest/gtest.h>

namespace {

// Builds one stream's reading as the engine would report it. Progress is 1.0 only for state 4
// (complete); otherwise it is done/total, capped at 0.999999 so an unfinished stream never reads
// as whole, or 0 when the total is unknown. For example, 99999 of 100000 gives 0.99999.
TaskStatus reading(int state, std::int64_t done, std::int64_t total, int speed = 0,
                   int fail_code = 0)
{
    TaskStatus status;
    status.state = state;
    status.fail_code = fail_code;
    status.done_bytes = done;
    status.total_bytes = total;
    status.speed = speed;
    status.progress =
        state == 4  ? 1.0f
        : total > 0 ? std::min(0.999999f, static_cast<float>(done) / static_cast<float>(total))
                    : 0.0f;
    return status;
}

StreamReading video(TaskStatus status, bool created = true)
{
    return {"视频任务", created, status};
}

StreamReading audio(TaskStatus status)
{
    return {"音频任务", true, status};
}

// Engine state numbers fed to reading(); complete is 4, the value reading() treats as whole.
constexpr int error = 1, stopped = 2, downloading = 3, complete = 4, pending = 5, stopping = 6;

TEST(RowProgress, CounterBarAndTextsDescribeTheSameStreamsAtOnce)
{
    // One shared failure (code 16). Expected details are built from DownloadEngine::fail_text, so
    // the cases do not depend on its wording.
    TaskStatus not_found = reading(error, 0, 0, 0, 16);
    struct Case
    {
        const char* name;
        std::vector<StreamReading> streams;
        std::string counter;
        int percent;
        std::string status;
        std::string detail;
        bool idle;
    };
    const Case cases[] = {
        {"audio whole, video loading",
         {video(reading(downloading, 16384, 35666, 2048)), audio(reading(complete, 17973, 17973))},
         "33.55 KB/52.38 KB",
         64,
         "2 KB/s",
         "任务状态：下载中",
         false},
        {"both flowing",
         {video(reading(downloading, 1024, 4096, 512)),
          audio(reading(downloading, 1024, 4096, 512))},
         "2 KB/8 KB",
         25,
         "1 KB/s",
         "任务状态：下载中",
         false},
        {"a byte short of whole",
         {video(reading(downloading, 99999, 100000)), audio(reading(complete, 100, 100))},
         "97.75 KB/97.75 KB",
         99,
         "0 Byte/s",
         "任务状态：下载中",
         false},
        {"both waiting",
         {video(reading(pending, 0, 0)), audio(reading(pending, 0, 0))},
         "0 Byte/0 Byte",
         0,
         "0 Byte/s",
         "任务状态：准备下载",
         false},
        {"paused",
         {video(reading(stopped, 2048, 4096)), audio(reading(stopped, 0, 4096))},
         "2 KB/8 KB",
         25,
         "停止",
         "任务状态：已暂停",
         true},
        {"pausing",
         {video(reading(stopped, 2048, 4096)), audio(reading(stopping, 0, 4096))},
         "2 KB/8 KB",
         25,
         "正在停止",
         "任务状态：正在停止",
         true},
        {"audio failed",
         {video(reading(downloading, 2048, 4096, 100)), audio(not_found)},
         "2 KB/4 KB",
         0,
         "错误",
         "音频任务：" + DownloadEngine::fail_text(not_found),
         false},
        {"video failed, audio stopped",
         {video(not_found), audio(reading(stopped, 0, 4096))},
         "0 Byte/4 KB",
         0,
         "错误",
         "视频任务：" + DownloadEngine::fail_text(not_found),
         true},
        // Every byte arrived, yet the engine failed the stream: the row is a failure, not 99 %.
        {"music failed with every byte",
         {{"音乐任务", true, reading(error, 324188, 324188, 0, 16)}},
         "316.59 KB/316.59 KB",
         0,
         "错误",
         "音乐任务：" + DownloadEngine::fail_text(reading(error, 324188, 324188, 0, 16)),
         true},
        {"video never created",
         {video(TaskStatus{}, false), audio(reading(downloading, 0, 0))},
         "0 Byte/0 Byte",
         0,
         "错误",
         "视频任务创建失败",
         false},
        {"music complete",
         {{"音乐任务", true, reading(complete, 4096, 4096)}},
         "4 KB/4 KB",
         100,
         "完成",
         "任务状态：下载完成",
         false},
    };
    for (const Case& c : cases) {
        const RowProgress row = row_progress(c.streams);
        EXPECT_EQ(row.counter, c.counter) << c.name;
        EXPECT_EQ(row.percent, c.percent) << c.name;
        EXPECT_EQ(row.status, c.status) << c.name;
        EXPECT_EQ(row.detail, c.detail) << c.name;
        EXPECT_EQ(row.idle, c.idle) << c.name;
        // complete and failed are not listed per case; they must agree with the percent being 100
        // and the status being "错误".
        EXPECT_EQ(row.complete, c.percent == 100) << c.name;
        EXPECT_EQ(row.failed, c.status == "错误") << c.name;
    }
}

} // namespace
