#include "download/download_engine.h"
#include "download_engine/engine_library.h"
#include "download_engine/engine_waits.h"
#include "download_engine/range_file_server.h"
#include "support/temp_dir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::int64_t size_on_disk(const fs::path& file)
{
    std::error_code error;
    const auto size = fs::file_size(file, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

// Reads one task at every tick and checks each reading against the file on disk and against the
// readings before it: the count never goes back and never counts a byte the file does not hold,
// and the total, from the first reading that knows it, is the length the server announced.
class TickReader
{
public:
    TickReader(DownloadEngine& engine, int handle, fs::path file, std::int64_t announced)
        : engine_(engine), handle_(handle), file_(std::move(file)), announced_(announced)
    {}

    // Reads the task at every tick until the condition holds or a reading breaks a rule; the
    // last reading.
    template <typename Condition> TaskStatus until(Condition condition)
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        TaskStatus status = read();
        while (violation_.empty() && !condition(status) &&
               std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            status = read();
        }
        return status;
    }

    // The first rule a reading broke, or empty text.
    const std::string& violation() const { return violation_; }

private:
    TaskStatus read()
    {
        const TaskStatus status = engine_.query_task(handle_);
        const std::int64_t on_disk = size_on_disk(file_);
        const auto seen = [&] {
            return " (count " + std::to_string(status.done_bytes) + ", before " +
                   std::to_string(last_done_) + ", total " + std::to_string(status.total_bytes) +
                   ", on disk " + std::to_string(on_disk) + ")";
        };
        if (!violation_.empty())
            return status;
        if (status.done_bytes < last_done_)
            violation_ = "the count went back" + seen();
        else if (status.done_bytes > on_disk)
            violation_ = "the count holds bytes that are not on disk" + seen();
        else if ((total_known_ || status.total_bytes != 0) && status.total_bytes != announced_)
            violation_ = "the total is not the announced length" + seen();
        total_known_ = total_known_ || status.total_bytes != 0;
        last_done_ = status.done_bytes;
        return status;
    }

    DownloadEngine& engine_;
    const int handle_;
    const fs::path file_;
    const std::int64_t announced_;
    std::int64_t last_done_ = 0;
    bool total_known_ = false;
    std::string violation_;
};

// A server that hands out its file a few thousand bytes at a time, as a slow host does; the test
// moves on only when those bytes are counted, so every step is read at every tick in between.
TEST(EngineProgress, ASlowDownloadCountsTheBytesOnDiskThroughPauseAndRetry)
{
    constexpr std::int64_t size = 40000;
    constexpr std::int64_t step = 5000;
    constexpr std::int64_t paused_at = 20000;
    constexpr std::int64_t failed_at = 30000;
    DownloadEngine engine(engine_library_path());
    ASSERT_TRUE(engine.init());
    TempDir dir;
    RangeFileServer server(size);
    server.hold_from(step);
    TaskRequest request;
    request.url = server.url();
    request.file_name = "slow.mp3";
    request.save_dir = dir.path().string() + "/";
    request.no_auto_rename = true;
    request.resume = true;
    const int handle = engine.create_task(DownloadEngine::build_param(request));
    ASSERT_GE(handle, 1);
    const fs::path file = dir / "slow.mp3";
    TickReader ticks(engine, handle, file, size);
    engine.start_task(handle);

    for (std::int64_t reached = step; reached <= size; reached += step) {
        const TaskStatus status =
            ticks.until([&](const TaskStatus& s) { return s.done_bytes == reached; });
        ASSERT_EQ(ticks.violation(), "");
        ASSERT_EQ(status.done_bytes, reached) << "the count stands behind the disk";
        if (reached == paused_at) {
            engine.stop_task(handle);
            const TaskStatus paused = ticks.until([](const TaskStatus& s) { return s.state == 2; });
            ASSERT_EQ(DownloadEngine::state_text(paused), "停止");
            EXPECT_EQ(paused.done_bytes, size_on_disk(file)) << "paused";
            EXPECT_EQ(paused.done_bytes, paused_at) << "paused";
            engine.start_task(handle);
        }
        if (reached == failed_at) {
            // Every answer now ends at the next step, until the task gives up.
            server.cut_at(failed_at + step);
            server.hold_from(failed_at + step);
            const TaskStatus failed = ticks.until(finished);
            ASSERT_EQ(DownloadEngine::state_text(failed), "错误");
            EXPECT_EQ(failed.done_bytes, size_on_disk(file)) << "failed";
            EXPECT_EQ(failed.done_bytes, failed_at + step) << "failed";
            server.cut_at(std::numeric_limits<std::size_t>::max());
            engine.start_task(handle);
        }
        server.hold_from(reached + step);
    }
    const TaskStatus done = ticks.until(finished);
    ASSERT_EQ(ticks.violation(), "");
    EXPECT_EQ(DownloadEngine::state_text(done), "完成");
    EXPECT_EQ(done.done_bytes, size);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_TRUE(bytes.str() == server.content()) << "the downloaded bytes differ";
}

} // namespace
