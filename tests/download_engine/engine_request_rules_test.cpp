/*
 * Checks which addresses and file names the engine accepts, comparing DownloadEngine::build_param
 * with three library entry points called directly, fed either a hand-written parameter record or
 * UTF-16 strings. A Listener on loopback that never accepts connections shows whether anyone tried
 * to connect, because a pending connection makes the listening socket readable. One test runs a
 * table of refused and accepted requests, another refuses a NUL inside a name, and the last serves
 * HTTP redirects to ftp and sftp and expects the task to fail without the target being contacted.
 */
#include "download/download_engine.h"
#include "download_engine/engine_library.h"
#include "download_engine/engine_waits.h"
#include "support/temp_dir.h"
#include "support/test_http_server.h"
#include "xl/xl_records.h"
#include "xl/xl_text.h"

#include <arpa/inet.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A listening TCP socket on 127.0.0.1 that accepts nothing, so a test can tell whether anyone
// tried to connect to it.
class Listener
{
public:
    Listener()
    {
        // The address is zero-initialised, so port 0 lets the kernel pick a free port, which
        // getsockname then reads back.
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Any failing step throws, so no test runs against a socket whose port is unknown.
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd_, 8) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no listening socket");
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { close(fd_); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    std::string address(const std::string& scheme) const
    {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + "/x";
    }
    // A zero timeout makes poll return at once; since nothing ever accepts, a connection attempt
    // stays queued and keeps the socket readable, so any earlier attempt is still seen.
    bool was_contacted() const
    {
        pollfd waiting{fd_, POLLIN, 0};
        return poll(&waiting, 1, 0) > 0;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A task-parameter record written field by field, as another caller of the library could.
std::string raw_record(const std::string& url, const std::string& name, const std::string& folder)
{
    namespace p = xl::param;
    // The record starts zero-filled to its full size, so every field not written below is zero.
    std::string record(p::size, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(record.data());
    xl::write_text_field(bytes, p::url, p::url_size, url);
    xl::write_text_field(bytes, p::file_name, p::file_name_size, name);
    xl::write_text_field(bytes, p::save_dir, p::save_dir_size, folder);
    bytes[p::fixed_five] = 5;
    bytes[p::fixed_one] = 1;
    return record;
}

class EngineRequestRules : public ::testing::Test
{
protected:
    // Every TEST_F starts with an initialised engine; the library member loads the same library
    // separately through dlopen.
    void SetUp() override { ASSERT_TRUE(engine.init()); }

    DownloadEngine engine{engine_library_path()};
    EngineLibrary library;
    TempDir dir;
};

TEST_F(EngineRequestRules, OnlyWebAddressesAndPlainNamesAreAccepted)
{
    Listener ftp_server;
    struct Case
    {
        std::string url;
        std::string name;
        // The failure code of the refusal; 0 for a request that is accepted.
        std::int32_t refusal;
    };
    // The first six cases are refused for their address, the next six for their name, and the last
    // two are accepted: an uppercase scheme, dots inside a name, and a non-ASCII name with a
    // space. Accepted tasks are only created, never started, so port 1 is never downloaded from.
    const Case cases[] = {
        {ftp_server.address("ftp"), "a.bin", xl::fail_bad_address},
        {ftp_server.address("sftp"), "a.bin", xl::fail_bad_address},
        {"magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567", "a.bin",
         xl::fail_bad_address},
        {"file:///etc/hostname", "a.bin", xl::fail_bad_address},
        {"/srv/a.torrent", "a.bin", xl::fail_bad_address},
        {"http:///no-host", "a.bin", xl::fail_bad_address},
        {"http://127.0.0.1:1/a", "../../escaped.bin", xl::fail_create_file},
        {"http://127.0.0.1:1/a", "sub/a.bin", xl::fail_create_file},
        {"http://127.0.0.1:1/a", "sub\\a.bin", xl::fail_create_file},
        {"http://127.0.0.1:1/a", "..", xl::fail_create_file},
        {"http://127.0.0.1:1/a", ".", xl::fail_create_file},
        {"http://127.0.0.1:1/a", "", xl::fail_create_file},
        {"HTTPS://127.0.0.1:1/a", "..a..b", 0},
        {"http://127.0.0.1:1/a", "名字 1.mp4", 0},
    };
    // The nested save folder does not exist yet, so refusals cannot depend on a missing folder
    // being created.
    const std::string folder = (dir / "save" / "inner").string() + "/";
    for (const auto& c : cases) {
        const std::string label = c.url + " " + c.name;
        TaskRequest request;
        request.url = c.url;
        request.file_name = c.name;
        request.save_dir = folder;
        // build_param returns an empty record for a refused request and a non-empty one otherwise.
        EXPECT_EQ(DownloadEngine::build_param(request).empty(), c.refusal != 0) << label;

        const std::string record = raw_record(c.url, c.name, folder);
        // The hand-written record skips build_param, so this checks the library's own rules rather
        // than the wrapper's.
        const std::int32_t from_record =
            library.create_task(reinterpret_cast<const std::uint8_t*>(record.data()));
        const std::int32_t from_url =
            library.create_task_by_url(xl::to_utf16(c.url).c_str(), xl::to_utf16(folder).c_str(),
                                       xl::to_utf16(c.name).c_str(), 1);
        if (c.refusal != 0) {
            // A refusal comes back as the negated failure code, for example a refused name gives
            // -xl::fail_create_file.
            EXPECT_EQ(from_record, -c.refusal) << label;
            EXPECT_EQ(from_url, -c.refusal) << label;
        } else {
            EXPECT_GE(from_record, 1) << label;
            EXPECT_GE(from_url, 1) << label;
        }
        // This entry point takes a whole path, so only its address is checked here.
        if (c.refusal != xl::fail_create_file) {
            const std::int32_t from_link = library.create_task_by_thunder(
                xl::to_utf16(c.url).c_str(), xl::to_utf16(folder + c.name).c_str(), u"", u"", "");
            // This entry point reports 1 for an accepted request and 0 for a refused one.
            EXPECT_EQ(from_link, c.refusal == 0 ? 1 : 0) << label;
        }
    }
    // Nothing was written beside the save folder, and no FTP connection was tried.
    EXPECT_FALSE(fs::exists(dir / "escaped.bin"));
    // From save/inner, "../../escaped.bin" resolves to dir/escaped.bin; this line checks one level
    // up, in save, as well.
    EXPECT_FALSE(fs::exists(dir / "save" / "escaped.bin"));
    EXPECT_FALSE(ftp_server.was_contacted());
}

TEST(EngineRequestRulesNames, NulInAFileNameIsRefused)
{
    TaskRequest request;
    request.url = "http://127.0.0.1/a";
    // The length-taking constructor keeps the embedded NUL; built from the C string alone, the
    // name would stop at "a".
    request.file_name = std::string("a\0b", 3);
    request.save_dir = "/d/";
    EXPECT_TRUE(DownloadEngine::build_param(request).empty());
}

TEST_F(EngineRequestRules, RedirectsToOtherSchemesAreNotFollowed)
{
    for (const std::string scheme : {"ftp", "sftp"}) {
        // A fresh listener and server for each scheme, so was_contacted sees only that scheme's
        // attempt.
        Listener target;
        TestHttpServer server;
        const std::string elsewhere = target.address(scheme);
        server.server().Get("/stream", [&](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(elsewhere);
        });
        server.start();
        const TaskStatus status = download_to_end(engine, server.base_url() + "/stream",
                                                  dir.path().string() + "/", scheme + ".bin");
        // fail_bad_task would mean the task was refused when it was created, which would not test
        // the redirect.
        EXPECT_NE(status.fail_code, xl::fail_bad_task) << scheme << ": the task was created";
        EXPECT_EQ(DownloadEngine::state_text(status), "错误") << scheme;
        // Excluding fail_unknown requires the refused redirect to end with a specific reason.
        EXPECT_NE(status.fail_code, xl::fail_unknown) << scheme;
        EXPECT_FALSE(target.was_contacted()) << scheme;
    }
}

} // namespace
