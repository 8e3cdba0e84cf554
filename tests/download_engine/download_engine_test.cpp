/*
 * Runs the download engine library end to end against a local RangeFileServer. The server serves a
 * generated file by byte ranges, can hold back every byte past a mark until open_gate, can cut
 * responses short and records each request. Each test creates tasks from TaskRequest records
 * through build_param, starts them and polls their status with the shared wait helpers. It then
 * checks the state, the bytes on disk, the files left beside them and what the server was asked
 * for. The fixture initialises the engine before each test and gives it a fresh temporary folder,
 * whose temp subfolder receives the files.
 */
#include "download/download_engine.h"
#include "download_engine/engine_library.h"
#include "download_engine/engine_waits.h"
#include "download_engine/range_file_server.h"
#include "support/temp_dir.h"

#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <sstream>
#include <thread>
#include <zlib.h>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t megabyte = 1024 * 1024;

// Reads the file in binary so it can be compared byte for byte with server.content().
std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every test saves into dir/temp/ with a trailing slash. no_auto_rename keeps the exact name the
// checks look for, and resume lets a stopped or failed task continue from its bytes on disk.
TaskRequest request_for(const std::string& url, const TempDir& dir, const std::string& name)
{
    TaskRequest request;
    request.url = url;
    request.file_name = name;
    request.save_dir = (dir / "temp").string() + "/";
    request.no_auto_rename = true;
    request.resume = true;
    return request;
}

// The first byte a request asked for: 0 for a request of the whole file.
std::size_t range_start(const FileRequest& request)
{
    // Parses the number after '=', so "bytes=2097152-" gives 2097152, since stoull stops at the
    // '-'. Checks for a start past 0 therefore also reject whole-file requests.
    return request.range.empty() ? 0
                                 : std::stoull(request.range.substr(request.range.find('=') + 1));
}

class DownloadEngineTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(engine.init()); }

    int create(const TaskRequest& request)
    {
        // Returns the engine's handle, 1 or more for a task and below 1 when the record is
        // refused; the tests see -1.
        return engine.create_task(DownloadEngine::build_param(request));
    }

    // Starts a download of `name` from the server, which holds back after its first megabyte,
    // and returns its handle once that megabyte is on disk (below 1 when that failed).
    int start_past_a_megabyte(RangeFileServer& server, const std::string& name)
    {
        // The extra 100 bytes let the condition below be met while the server still holds back the
        // rest, so the task is still running when it is checked.
        server.hold_from(megabyte + 100);
        const int handle = create(request_for(server.url(), dir, name));
        if (handle < 1)
            return -1;
        engine.start_task(handle);
        const auto past_a_megabyte = [](const TaskStatus& s) {
            return s.done_bytes >= std::int64_t{megabyte};
        };
        // Only a task still in state 3 counts; a wait that ended in any other state yields -1.
        return wait_for(engine, handle, past_a_megabyte).state == 3 ? handle : -1;
    }

    DownloadEngine engine{engine_library_path()};
    TempDir dir;
};

TEST_F(DownloadEngineTest, DownloadsAFileWithRefererCookiesAndABrowserAgent)
{
    RangeFileServer server(3 * megabyte + 12345);
    // Holding from half a megabyte keeps the task running long enough to be seen mid-download.
    server.hold_from(megabyte / 2);
    // The name has non-ASCII characters and a space, and must come back unchanged in the status
    // and on disk.
    TaskRequest request = request_for(server.url(), dir, "第1部分 视频.mp4");
    request.referer = "https://www.bilibili.com/";
    request.cookies = "SESSDATA=abc123; buvid3=xyz";
    const int handle = create(request);
    ASSERT_GE(handle, 1);

    // A task that was created but never started reports the stopped text and no progress.
    const TaskStatus created = engine.query_task(handle);
    EXPECT_EQ(DownloadEngine::state_text(created), "停止");
    EXPECT_EQ(created.file_name, "第1部分 视频.mp4");
    EXPECT_EQ(created.progress, 0.0f);

    ASSERT_TRUE(engine.start_task(handle));
    // Waits for state 3 with some bytes in, while the gate still holds back the rest.
    const TaskStatus running = wait_for(
        engine, handle, [](const TaskStatus& s) { return s.state == 3 && s.done_bytes > 0; });
    EXPECT_EQ(DownloadEngine::state_text(running), "下载中");
    EXPECT_EQ(running.total_bytes, static_cast<std::int64_t>(server.content().size()));
    EXPECT_LT(running.done_bytes, running.total_bytes);
    EXPECT_GT(running.progress, 0.0f);
    EXPECT_LT(running.progress, 1.0f);
    EXPECT_GE(running.sources_used, 1);

    server.open_gate();
    const TaskStatus done = wait_for(engine, handle, finished);
    EXPECT_EQ(DownloadEngine::state_text(done), "完成");
    EXPECT_EQ(done.progress, 1.0f);
    EXPECT_EQ(done.total_bytes, static_cast<std::int64_t>(server.content().size()));
    EXPECT_EQ(done.done_bytes, done.total_bytes);
    EXPECT_EQ(done.fail_code, 0);
    EXPECT_EQ(done.file_name, "第1部分 视频.mp4");
    EXPECT_TRUE(done.origin_usable);
    const fs::path file = dir / "temp" / "第1部分 视频.mp4";
    EXPECT_TRUE(read_file(file) == server.content()) << "the downloaded bytes differ";
    EXPECT_FALSE(fs::exists(file.string() + ".aria2")) << "control file left behind";

    const std::vector<FileRequest> requests = server.requests();
    std::set<std::size_t> starts;
    // Every request, on every connection, must carry the referer, the cookies and a browser-style
    // agent.
    for (const FileRequest& seen : requests) {
        EXPECT_EQ(seen.referer, "https://www.bilibili.com/");
        EXPECT_EQ(seen.cookie, "SESSDATA=abc123; buvid3=xyz");
        EXPECT_TRUE(seen.user_agent.starts_with("Mozilla/5.0 (")) << seen.user_agent;
        starts.insert(range_start(seen));
    }
    EXPECT_GE(starts.size(), 2u) << "the file was not fetched over several connections";
}

// The record the library fills, read at the byte offsets the program relies on.
TEST_F(DownloadEngineTest, InformationRecordHoldsTheFieldsAtTheirOffsets)
{
    RangeFileServer server(100000);
    const int handle = create(request_for(server.url(), dir, "a.bin"));
    ASSERT_GE(handle, 1);
    engine.start_task(handle);
    ASSERT_EQ(wait_for(engine, handle, finished).state, 4);

    // Loads the library a second time to read its raw status record without going through
    // DownloadEngine. The dlclose at the end releases only this test's reference.
    void* library = dlopen(engine_library_path().c_str(), RTLD_NOW);
    ASSERT_NE(library, nullptr);
    const auto query = reinterpret_cast<std::int32_t (*)(std::int32_t, std::uint8_t*)>(
        dlsym(library, "XL_QueryTaskInfoEx"));
    ASSERT_NE(query, nullptr);
    // The record is 1429 bytes and zero-filled before the call, and the query returns 1 here.
    std::uint8_t record[1429] = {};
    EXPECT_EQ(query(handle, record), 1);
    // memcpy reads each field without assuming that its offset is aligned for its type.
    const auto int32_at = [&](std::size_t offset) {
        std::int32_t value;
        std::memcpy(&value, record + offset, 4);
        return value;
    };
    const auto int64_at = [&](std::size_t offset) {
        std::int64_t value;
        std::memcpy(&value, record + offset, 8);
        return value;
    };
    float progress;
    std::memcpy(&progress, record + 1064, 4);
    EXPECT_EQ(int32_at(0), 4) << "state";
    EXPECT_EQ(int32_at(4), 0) << "failure code";
    // The name is UTF-16LE: five units for a.bin plus a zero terminator make 12 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 8), 12),
              std::string("a\0.\0b\0i\0n\0\0\0", 12))
        << "file name";
    EXPECT_EQ(int64_at(1048), 100000) << "total";
    EXPECT_EQ(int64_at(1056), 100000) << "done";
    EXPECT_EQ(progress, 1.0f) << "progress";
    EXPECT_EQ(int32_at(1072), 1) << "sources";
    EXPECT_EQ(int32_at(1164), 1) << "origin usable";
    dlclose(library);
}

TEST_F(DownloadEngineTest, StopThenStartContinuesWhereItStopped)
{
    RangeFileServer server(4 * megabyte);
    server.hold_from(megabyte / 2);
    const int handle = create(request_for(server.url(), dir, "resumed.bin"));
    ASSERT_GE(handle, 1);
    engine.start_task(handle);
    // Waits only until some bytes are in; the gate at half a megabyte keeps the task from
    // finishing.
    ASSERT_EQ(wait_for(engine, handle, [](const TaskStatus& s) { return s.done_bytes > 0; }).state,
              3);

    engine.stop_task(handle, false);
    const TaskStatus stopped =
        wait_for(engine, handle, [](const TaskStatus& s) { return s.state == 2; });
    ASSERT_EQ(DownloadEngine::state_text(stopped), "停止");
    EXPECT_GT(stopped.done_bytes, 0);
    EXPECT_EQ(stopped.speed, 0);
    // With the server free again, a stopped task still fetches nothing while the engine runs
    // another download from start to end.
    server.forget_requests();
    server.open_gate();
    RangeFileServer other(megabyte);
    ASSERT_EQ(
        download_to_end(engine, other.url(), (dir / "temp").string() + "/", "other.bin").state, 4);
    EXPECT_EQ(engine.query_task(handle).done_bytes, stopped.done_bytes);
    EXPECT_TRUE(server.requests().empty());

    engine.start_task(handle);
    const TaskStatus done = wait_for(engine, handle, finished);
    ASSERT_EQ(done.state, 4);
    EXPECT_TRUE(read_file(dir / "temp" / "resumed.bin") == server.content());
    const std::vector<FileRequest> requests = server.requests();
    EXPECT_FALSE(requests.empty());
    // Every range of the resumed run must start past byte 0, and a whole-file request also reads
    // as 0. Neither a restart nor a fresh full fetch passes.
    for (const FileRequest& seen : requests)
        EXPECT_GT(range_start(seen), 0u) << "fetched again from the start: " << seen.range;
}

TEST_F(DownloadEngineTest, DeleteForgetsTheTask)
{
    RangeFileServer server(4 * megabyte);
    // A quarter-megabyte hold keeps the task in state 3 until it is deleted.
    server.hold_from(megabyte / 4);
    const int handle = create(request_for(server.url(), dir, "deleted.bin"));
    ASSERT_GE(handle, 1);
    engine.start_task(handle);
    ASSERT_EQ(wait_for(engine, handle, [](const TaskStatus& s) { return s.state == 3; }).state, 3);

    EXPECT_TRUE(engine.delete_task(handle));
    // The deleted handle now reads as an error whose failure text is the one the texts test gives
    // for code 67.
    const TaskStatus gone = engine.query_task(handle);
    EXPECT_EQ(DownloadEngine::state_text(gone), "错误");
    EXPECT_EQ(DownloadEngine::fail_text(gone), "TaskID非法");
    // Start and delete both refuse a handle that is gone, so a second delete is false.
    EXPECT_FALSE(engine.start_task(handle));
    EXPECT_FALSE(engine.delete_task(handle));

    // A later task gets a handle of its own and still runs.
    server.open_gate();
    const int next = create(request_for(server.url(), dir, "next.bin"));
    EXPECT_NE(next, handle);
    engine.start_task(next);
    EXPECT_EQ(wait_for(engine, next, finished).state, 4);
}

TEST_F(DownloadEngineTest, BrokenConnectionsNeverPassForAComplete)
{
    struct Case
    {
        const char* name;
        bool cut_once;
    };
    const Case cases[] = {
        {"one response cut halfway", true},
        {"every response cut at the same byte", false},
    };
    // Each case gets its own server and a file name taken from the case name, spaces included.
    for (const auto& c : cases) {
        RangeFileServer server(3 * megabyte);
        // cut_next_response_halfway breaks one answer, which a retry can make good. cut_at breaks
        // every answer at the same byte, so the file can never be completed.
        if (c.cut_once)
            server.cut_next_response_halfway();
        else
            server.cut_at(2 * megabyte + 4321);
        const std::string name = std::string(c.name) + ".bin";
        const int handle = create(request_for(server.url(), dir, name));
        ASSERT_GE(handle, 1) << c.name;
        engine.start_task(handle);
        const TaskStatus end = wait_for(engine, handle, finished);
        if (c.cut_once) {
            EXPECT_EQ(end.state, 4) << c.name;
            EXPECT_TRUE(read_file(dir / "temp" / name) == server.content()) << c.name;
        } else {
            // With every attempt cut, the task must end as an error with fewer bytes than the
            // total, never as complete.
            EXPECT_EQ(DownloadEngine::state_text(end), "错误") << c.name;
            EXPECT_LT(end.progress, 1.0f) << c.name;
            EXPECT_LT(end.done_bytes, end.total_bytes) << c.name;
        }
    }
}

TEST_F(DownloadEngineTest, StartAfterAFailureContinuesFromTheFileOnDisk)
{
    RangeFileServer server(3 * megabyte);
    // Cutting every answer at 2 MB plus 4321 bytes makes the first run end in state 1, with part
    // of the file on disk.
    server.cut_at(2 * megabyte + 4321);
    const int handle = create(request_for(server.url(), dir, "again.bin"));
    ASSERT_GE(handle, 1);
    engine.start_task(handle);
    ASSERT_EQ(wait_for(engine, handle, finished).state, 1);

    // Raising the cut to the largest size_t turns cutting off, since no answer reaches that byte.
    server.cut_at(std::numeric_limits<std::size_t>::max());
    server.forget_requests();
    EXPECT_TRUE(engine.start_task(handle));
    // Straight after start_task, before any new bytes arrive, the task reads as preparing.
    EXPECT_EQ(DownloadEngine::state_text(engine.query_task(handle)), "准备下载");
    ASSERT_EQ(wait_for(engine, handle, finished).state, 4);
    EXPECT_TRUE(read_file(dir / "temp" / "again.bin") == server.content());
    // A new download first asks for the whole file to learn its size and drops that answer once
    // it has read the control file; every range it then fetches lies past what was on disk.
    std::size_t whole_file_requests = 0;
    for (const FileRequest& seen : server.requests()) {
        if (seen.range.empty())
            ++whole_file_requests;
        else
            EXPECT_GE(range_start(seen), 2 * megabyte) << "fetched again: " << seen.range;
    }
    EXPECT_LE(whole_file_requests, 1u);
}

TEST_F(DownloadEngineTest, MoreTasksThanDownloadSlotsWaitTheirTurn)
{
    RangeFileServer server(2 * megabyte);
    // The hold at a quarter megabyte keeps running tasks from finishing, so the counts stay still
    // while they are polled.
    server.hold_from(megabyte / 4);
    std::vector<int> handles;
    // Seven tasks on one server, each under its own name, are started at once.
    for (int i = 0; i < 7; ++i) {
        handles.push_back(create(request_for(server.url(), dir, "queued" + std::to_string(i))));
        engine.start_task(handles.back());
    }
    std::multiset<std::string> states;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls every 5 ms for up to 30 seconds, rebuilding the counts on each pass, until five tasks
    // read as downloading. The other two must still read as preparing, so at most five run
    // together.
    while (states.count("下载中") < 5 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        states.clear();
        for (const int handle : handles)
            states.insert(DownloadEngine::state_text(engine.query_task(handle)));
    }
    EXPECT_EQ(states.count("下载中"), 5u);
    EXPECT_EQ(states.count("准备下载"), 2u);

    server.open_gate();
    for (const int handle : handles)
        EXPECT_EQ(wait_for(engine, handle, finished).state, 4) << handle;
}

TEST_F(DownloadEngineTest, UninitForgetsTasksAndInitStartsAgain)
{
    RangeFileServer server(100000);
    const int before = create(request_for(server.url(), dir, "before.bin"));
    ASSERT_GE(before, 1);
    // Uninit drops every task: the old handle reads failure code 67, new records are refused with
    // -1, and a second uninit reports false.
    EXPECT_TRUE(engine.uninit());
    EXPECT_EQ(engine.query_task(before).fail_code, 67);
    EXPECT_EQ(create(request_for(server.url(), dir, "between.bin")), -1);
    EXPECT_FALSE(engine.uninit());

    // Init after uninit gives a working engine again, and its new task runs to the end.
    ASSERT_TRUE(engine.init());
    const int after = create(request_for(server.url(), dir, "after.bin"));
    ASSERT_GE(after, 1);
    engine.start_task(after);
    EXPECT_EQ(wait_for(engine, after, finished).state, 4);
    EXPECT_TRUE(read_file(dir / "temp" / "after.bin") == server.content());
}

TEST_F(DownloadEngineTest, AFullDiskIsToldApart)
{
    RangeFileServer server(3 * megabyte);
    const int handle = start_past_a_megabyte(server, "full.bin");
    ASSERT_GE(handle, 1);
    // stop_task is called with its default second argument here, and the task must reach state 2
    // before its file is swapped.
    engine.stop_task(handle);
    ASSERT_EQ(wait_for(engine, handle, [](const TaskStatus& s) { return s.state == 2; }).state, 2);
    // The partial file gives way to /dev/full, where every write fails as on a full disk.
    fs::remove(dir / "temp" / "full.bin");
    fs::create_symlink("/dev/full", dir / "temp" / "full.bin");
    server.open_gate();
    engine.start_task(handle);
    const TaskStatus end = wait_for(engine, handle, finished);
    // The failure must carry the full-disk text, code 9 in the texts test, rather than the
    // write-failure text of code 2.
    EXPECT_EQ(DownloadEngine::state_text(end), "错误");
    EXPECT_EQ(DownloadEngine::fail_text(end), "磁盘空间不足");
}

TEST_F(DownloadEngineTest, LeftoversOfAnotherAddressAreDiscarded)
{
    RangeFileServer earlier(3 * megabyte);
    const int first = start_past_a_megabyte(earlier, "part.mp4");
    ASSERT_GE(first, 1);
    // The row is deleted without its files, as before a crash: the partial file and aria2's
    // control file stay.
    engine.delete_task(first);
    // The control file can appear after delete_task returns, so this polls every 5 ms for up to 30
    // seconds.
    const fs::path control = dir / "temp" / "part.mp4.aria2";
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(control) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(fs::exists(control));

    // A new address serves a file of another size under the same name. The task must still
    // complete with the new content.
    RangeFileServer later(2 * megabyte + 5);
    const int second = create(request_for(later.url(), dir, "part.mp4"));
    ASSERT_GE(second, 1);
    engine.start_task(second);
    const TaskStatus done = wait_for(engine, second, finished);
    EXPECT_EQ(DownloadEngine::state_text(done), "完成") << DownloadEngine::fail_text(done);
    EXPECT_TRUE(read_file(dir / "temp" / "part.mp4") == later.content());
    // Neither the control file nor the .source note may survive a completed download.
    for (const char* left : {"part.mp4.aria2", "part.mp4.source"})
        EXPECT_FALSE(fs::exists(dir / "temp" / left)) << left;
}

// The site re-signs a stream's address; the file behind the new address is no longer the one
// the bytes on disk belong to. The task fails with that reason and the bytes stay.
TEST_F(DownloadEngineTest, AFileThatChangedSizeSinceItsBytesOnDiskFailsWithThatReason)
{
    RangeFileServer earlier(3 * megabyte);
    const int first = start_past_a_megabyte(earlier, "changed.mp4");
    ASSERT_GE(first, 1);
    engine.delete_task(first);
    const fs::path control = dir / "temp" / "changed.mp4.aria2";
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(control) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(fs::exists(control));
    // The partial bytes are read before the second task starts, so that their survival can be
    // checked at the end.
    const std::string kept = read_file(dir / "temp" / "changed.mp4");

    RangeFileServer later(2 * megabyte + 5);
    // The new address of the same stream takes the old one's note over, as the list does.
    std::ofstream(dir / "temp" / "changed.mp4.source", std::ios::trunc) << later.url();
    const int second = create(request_for(later.url(), dir, "changed.mp4"));
    ASSERT_GE(second, 1);
    engine.start_task(second);
    const TaskStatus end = wait_for(engine, second, finished);
    EXPECT_EQ(DownloadEngine::state_text(end), "错误");
    EXPECT_EQ(DownloadEngine::fail_text(end), "文件大小已变化");
    // The kept bytes must still open the file, whatever its length is now.
    EXPECT_EQ(read_file(dir / "temp" / "changed.mp4").substr(0, kept.size()), kept);
}

TEST_F(DownloadEngineTest, DeleteTempFileAfterDeletingARunningTaskLeavesNothing)
{
    RangeFileServer server(4 * megabyte);
    const int handle = start_past_a_megabyte(server, "dropped.mp4");
    ASSERT_GE(handle, 1);
    engine.delete_task(handle);
    EXPECT_TRUE(engine.delete_temp_file("dropped.mp4", (dir / "temp").string() + "/"));
    // Another download runs to its end, so aria2 has had every chance to write late files.
    server.open_gate();
    const int next = create(request_for(server.url(), dir, "next.mp4"));
    engine.start_task(next);
    ASSERT_EQ(wait_for(engine, next, finished).state, 4);
    // All three files must be gone, including any the deleted task wrote after delete_temp_file
    // returned.
    for (const char* left : {"dropped.mp4", "dropped.mp4.aria2", "dropped.mp4.source"})
        EXPECT_FALSE(fs::exists(dir / "temp" / left)) << left;
}

TEST_F(DownloadEngineTest, RefusesRecordsItCannotPlace)
{
    TaskRequest no_address = request_for("", dir, "a.bin");
    EXPECT_EQ(create(no_address), -1);
    EXPECT_EQ(engine.create_task(""), -1) << "record of the wrong size";
    // 3000 characters exceed the 2083 that the address field holds, so build_param gives an empty
    // record and create_task refuses it.
    TaskRequest too_long = request_for("http://127.0.0.1/" + std::string(3000, 'a'), dir, "a.bin");
    EXPECT_EQ(create(too_long), -1);
}

TEST_F(DownloadEngineTest, CreateTaskByUrlStartsAtOnceWhenAsked)
{
    RangeFileServer server(200000);
    // The test never calls start_task and never creates by_url, yet the file must land there
    // complete.
    const int handle = engine.create_task_by_url(server.url(), (dir / "by_url").string() + "/",
                                                 "by url.bin", true, true);
    ASSERT_GE(handle, 1);
    EXPECT_EQ(wait_for(engine, handle, finished).state, 4);
    EXPECT_TRUE(read_file(dir / "by_url" / "by url.bin") == server.content());
}

TEST_F(DownloadEngineTest, DeleteTempFileRemovesOnlyUnfinishedDownloads)
{
    fs::create_directories(dir / "d");
    // part.bin has a control file beside it and counts as unfinished; whole.bin has none.
    std::ofstream(dir / "d" / "part.bin") << "half";
    std::ofstream(dir / "d" / "part.bin.aria2") << "state";
    std::ofstream(dir / "d" / "whole.bin") << "all";
    const std::string folder = (dir / "d").string() + "/";
    EXPECT_TRUE(engine.delete_temp_file("part.bin", folder));
    EXPECT_FALSE(fs::exists(dir / "d" / "part.bin"));
    EXPECT_FALSE(fs::exists(dir / "d" / "part.bin.aria2"));
    // Without a control file the call refuses and leaves the file in place.
    EXPECT_FALSE(engine.delete_temp_file("whole.bin", folder));
    EXPECT_TRUE(fs::exists(dir / "d" / "whole.bin"));
}

TEST_F(DownloadEngineTest, ParsePrivateUrlDecodesThunderLinks)
{
    struct Case
    {
        const char* link;
        const char* address;
    };
    // The scheme is matched in any case, and a trailing slash is ignored. The first link's
    // expected address has no space, so the space inside is dropped. Links the parser cannot take,
    // another scheme and empty input all give an empty string.
    const Case cases[] = {
        // "AAhttp://example.com/a b.mp4ZZ"
        {"thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYSBiLm1wNFpa", "http://example.com/ab.mp4"},
        {"THUNDER://QUFodHRwOi8vZXhhbXBsZS5jb20vYSBiLm1wNFpa/", "http://example.com/ab.mp4"},
        // "AAftp://h/xZZ" with its padding
        {"thunder://QUFmdHA6Ly9oL3haWg==", "ftp://h/x"},
        {"thunder://bm90IHdyYXBwZWQ=", ""},
        {"thunder://!!", ""},
        {"http://example.com/", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine.parse_private_url(c.link), c.address) << c.link;
}

TEST(DownloadEngineLoading, MissingLibraryOrEntryPointFailsLikeAnEngineThatDidNotStart)
{
    // dladdr finds the file of the already loaded zlib, a real shared library that lacks the
    // engine's entry points.
    Dl_info zlib_info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&zlibVersion), &zlib_info), 0);
    struct Case
    {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"no library", "/nonexistent/libxldl.so"},
        {"library without the entry points", zlib_info.dli_fname},
    };
    TaskRequest request;
    request.url = "http://127.0.0.1/a";
    request.file_name = "a";
    request.save_dir = "/tmp/";
    for (const auto& c : cases) {
        // Each engine gets a path it cannot use, so init fails. Every later call must report
        // failure in the usual way: -1, false or an empty TaskStatus.
        DownloadEngine engine(c.path);
        EXPECT_FALSE(engine.init()) << c.name;
        EXPECT_EQ(engine.create_task(DownloadEngine::build_param(request)), -1) << c.name;
        EXPECT_FALSE(engine.start_task(1)) << c.name;
        EXPECT_EQ(engine.query_task(1), TaskStatus{}) << c.name;
    }
}

} // namespace
