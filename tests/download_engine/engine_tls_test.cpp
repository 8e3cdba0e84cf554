/*
 * Checks that the engine trusts a CA file it is given: each test restarts the engine with a
 * freshly generated test CA, then downloads from a local HTTPS server whose certificates are
 * signed by that CA or by another one. The order is uninit, set_ca_file, init in SetUp, and uninit
 * then an empty CA path in TearDown.
 */
#include "download/download_engine.h"
#include "download_engine/engine_library.h"
#include "download_engine/engine_waits.h"
#include "support/temp_dir.h"
#include "support/test_certificates.h"
#include "support/test_http_server.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The engine restarted to trust a fresh test CA, as the program sets it up from Endpoints.ini;
// the system's CAs alone are trusted again afterwards.
class EngineTls : public ::testing::Test
{
protected:
    // The CA file is set only between uninit and init; the test stops if the engine rejects it or
    // then fails to start.
    void SetUp() override
    {
        engine.uninit();
        ASSERT_TRUE(engine.set_ca_file(trusted.ca_file));
        ASSERT_TRUE(engine.init());
    }
    void TearDown() override
    {
        engine.uninit();
        // An empty path goes back to trusting the system's CAs alone, so later tests are not
        // affected.
        engine.set_ca_file("");
    }

    // Downloads "/stream" of an HTTPS server presenting `presented`; the final status.
    TaskStatus download(const TestCertificates& presented, const std::string& name)
    {
        // The server lives only for this call and stops once the download has ended.
        TestHttpServer server(presented);
        server.server().Get("/stream", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(50000, 's'), "application/octet-stream");
        });
        server.start();
        const TaskStatus status =
            download_to_end(engine, server.base_url() + "/stream", dir.path().string() + "/", name);
        // A non-fatal check here, so the caller still gets the status to inspect.
        EXPECT_NE(status.fail_code, xl::fail_bad_task) << name << ": the task was created";
        return status;
    }

    // Declaration order matters: dir is built first so the trusted certificates can be written
    // into it.
    TempDir dir;
    TestCertificates trusted = make_test_certificates(dir.path());
    DownloadEngine engine{engine_library_path()};
};

TEST_F(EngineTls, ServerSignedByTheConfiguredCaIsReached)
{
    const TaskStatus status = download(trusted, "trusted.bin");
    EXPECT_EQ(DownloadEngine::state_text(status), "完成") << DownloadEngine::fail_text(status);
    std::ifstream in(dir / "trusted.bin", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), std::string(50000, 's'));
}

TEST_F(EngineTls, ServerOfAnotherCaIsStillRefused)
{
    TempDir other;
    const TaskStatus status = download(make_test_certificates(other.path()), "unknown.bin");
    EXPECT_EQ(DownloadEngine::state_text(status), "错误");
    EXPECT_EQ(DownloadEngine::fail_text(status), "证书不受信任");
    // A download refused at the handshake leaves no file behind.
    EXPECT_FALSE(fs::exists(dir / "unknown.bin"));
}

TEST_F(EngineTls, AFileWithoutCertificatesIsNotTaken)
{
    std::ofstream(dir / "empty.pem") << "no certificate here";
    // Both a file that holds no certificate and a path that does not exist are rejected.
    EXPECT_FALSE(engine.set_ca_file((dir / "empty.pem").string()));
    EXPECT_FALSE(engine.set_ca_file((dir / "missing.pem").string()));
}

} // namespace
