/*
 * Drives a real DownloadEngine against local servers that each fail in one way (a refused port, a
 * dropped or cut connection, an unknown certificate authority, a reset handshake, 403, 404, a name
 * clash) and checks that each task ends in the error state with the reason text listed for that
 * case. The second test gives tasks backup addresses and expects the file whole when any address
 * works, or the reason of the last address when none does. Cases run one after another on one
 * engine and one save folder, each waiting up to the 30 seconds of wait_for.
 */
#include "download/download_engine.h"
#include "download_engine/engine_library.h"
#include "download_engine/engine_waits.h"
#include "download_engine/handshake_breaker.h"
#include "download_engine/range_file_server.h"
#include "support/raw_listener.h"
#include "support/temp_dir.h"
#include "support/test_certificates.h"
#include "support/test_http_server.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each way a download fails reads as what happened, not as one catch-all reason.
TEST(EngineFailureReasons, EachFailureReadsAsWhatHappened)
{
    // Every case shares this engine, so the test stops at once if the library cannot be
    // initialised.
    DownloadEngine engine(engine_library_path());
    ASSERT_TRUE(engine.init());
    TempDir dir;
    RangeFileServer files(100000);
    // A 3 MiB file whose every response closes before byte 1048576 + 4321 = 1052897, so retries
    // never finish and the task must end in the interrupted-connection reason.
    RangeFileServer cut(3 * 1024 * 1024);
    cut.cut_at(1024 * 1024 + 4321);
    TestHttpServer forbidding;
    forbidding.server().Get("/file.bin", [](const httplib::Request&, httplib::Response& response) {
        response.status = 403;
        response.set_content("forbidden", "text/plain");
    });
    forbidding.start();
    // Certificates from a separate temporary CA that the engine was never told to trust, so the
    // TLS check fails before any body is read.
    TempDir other_ca;
    TestHttpServer untrusted(make_test_certificates(other_ca.path()));
    untrusted.server().Get("/file.bin", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(5000, 'u'), "application/octet-stream");
    });
    untrusted.start();
    const RawListener closed_port(RawListener::Behaviour::Closed);
    const RawListener dropping(RawListener::Behaviour::Drop);
    const HandshakeBreaker breaking;
    // The clash case needs an existing file; download_to_end sets no_auto_rename, so the engine
    // cannot pick another name and must refuse to create the file.
    fs::create_directories(dir / "d");
    std::ofstream(dir / "d" / "clash.bin") << "an earlier file";

    struct Case
    {
        const char* name;
        std::string url;
        const char* file;
        const char* reason;
    };
    // Every case has its own file name, so one case's leftover partial file cannot turn into a
    // name clash for another.
    const Case cases[] = {
        {"refused connection", closed_port.url() + "file.bin", "refused.bin", "连接被拒绝"},
        {"host that closes before answering", dropping.url() + "file.bin", "dropped.bin",
         "连接中断"},
        {"transfer cut short every time", cut.url(), "cut.bin", "连接中断"},
        {"certificate of an unknown authority", untrusted.base_url() + "/file.bin", "untrusted.bin",
         "证书不受信任"},
        {"handshake reset", breaking.url(), "reset.bin", "安全连接失败"},
        {"403", forbidding.base_url() + "/file.bin", "forbidden.bin", "服务器拒绝请求"},
        {"404", files.missing_url(), "missing.bin", "文件不存在(404)"},
        {"finished file of the same name", files.url(), "clash.bin", "创建文件失败"},
    };
    for (const Case& c : cases) {
        const TaskStatus end = download_to_end(engine, c.url, (dir / "d").string() + "/", c.file);
        EXPECT_EQ(DownloadEngine::state_text(end), "错误") << c.name;
        EXPECT_EQ(DownloadEngine::fail_text(end), c.reason) << c.name;
        // A progress below 1 shows that no failed case was counted as complete before it failed.
        EXPECT_LT(end.progress, 1.0f) << c.name;
        EXPECT_FALSE(end.origin_usable) << c.name;
    }
    // Reads the clashing file back to prove the refused task neither truncated nor overwrote it.
    std::ifstream in(dir / "d" / "clash.bin");
    std::ostringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "an earlier file");
}

// A file with backup addresses comes from the next one when an address cannot be reached, stays
// silent or refuses; only when every address failed does the task fail, with the last reason.
TEST(EngineFailureReasons, ABackupAddressTakesOverFromOneThatFails)
{
    DownloadEngine engine(engine_library_path());
    ASSERT_TRUE(engine.init());
    TempDir dir;
    // The 300000-byte file every succeeding case must deliver byte for byte from the backup
    // address.
    RangeFileServer files(300000);
    TestHttpServer forbidding;
    forbidding.server().Get("/file.bin", [](const httplib::Request&, httplib::Response& response) {
        response.status = 403;
        response.set_content("forbidden", "text/plain");
    });
    forbidding.start();
    const RawListener closed_port(RawListener::Behaviour::Closed);
    // The accepted-but-silent case passes only if the engine gives up on this address by itself,
    // well within wait_for's 30 seconds.
    const RawListener mute(RawListener::Behaviour::Mute);
    struct Case
    {
        const char* name;
        std::vector<std::string> addresses;
        const char* reason; // empty: the file arrives whole
    };
    // The first address is the primary and the rest are backups; in the last case 403 comes first
    // and 404 last, so the expected reason is the 404 one.
    const Case cases[] = {
        {"refused connection", {closed_port.url() + "file.bin", files.url()}, ""},
        {"403", {forbidding.base_url() + "/file.bin", files.url()}, ""},
        {"404", {files.missing_url(), files.url()}, ""},
        {"accepted and never answered", {mute.url() + "file.bin", files.url()}, ""},
        {"every address fails",
         {forbidding.base_url() + "/file.bin", files.missing_url()},
         "文件不存在(404)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Numbered names (backup0.bin to backup4.bin) keep earlier cases' files from clashing with
        // later ones under no_auto_rename.
        const std::string name = "backup" + std::to_string(n++) + ".bin";
        TaskRequest request;
        request.url = c.addresses.front();
        // Everything after the front address becomes a backup, in order; with two addresses that
        // is exactly one backup.
        request.backup_urls.assign(c.addresses.begin() + 1, c.addresses.end());
        request.file_name = name;
        request.save_dir = (dir / "d").string() + "/";
        // Same settings as download_to_end, written out because that helper has no field for
        // backup addresses.
        request.no_auto_rename = true;
        request.resume = true;
        const int handle = engine.create_task(DownloadEngine::build_param(request));
        ASSERT_GE(handle, 1) << c.name;
        engine.start_task(handle);
        const TaskStatus end = wait_for(engine, handle, finished);
        // An empty reason string marks the cases where the download must succeed.
        if (*c.reason == '\0') {
            EXPECT_EQ(DownloadEngine::state_text(end), "完成")
                << c.name << ": " << DownloadEngine::fail_text(end);
            std::ifstream in(dir / "d" / name, std::ios::binary);
            std::ostringstream got;
            got << in.rdbuf();
            // Comparing with == inside EXPECT_TRUE reports only the case name on a mismatch
            // instead of printing both 300000-byte strings.
            EXPECT_TRUE(got.str() == files.content()) << c.name;
        } else {
            EXPECT_EQ(DownloadEngine::state_text(end), "错误") << c.name;
            EXPECT_EQ(DownloadEngine::fail_text(end), c.reason) << c.name;
        }
    }
}

} // namespace
