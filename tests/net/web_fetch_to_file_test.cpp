/*
 * Tests fetching into a destination file with both transports, against a local server whose
 * handlers answer whole, redirect, or answer faultily, and count every request they receive. SetUp
 * registers all routes before starting the server, so each test sees the same routes and a counter
 * at zero. The first test checks the destination after every mix of transport, answer and prior
 * file. The second checks that a destination folder that cannot take the file stops the fetch
 * before the server is reached, which the counter staying at zero shows.
 */
#include "net/web_fetch.h"
#include "support/faulty_answer.h"
#include "support/temp_dir.h"
#include "support/test_http_server.h"
#include "web_transports.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The names in a folder, hidden ones included.
std::vector<std::string> names_in(const fs::path& folder)
{
    std::vector<std::string> names;
    // The order of the entries is unspecified, which does not matter here because the test
    // compares only lists of zero or one name.
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

std::string content_of(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that does not exist gives an empty string, which the test expects when no file should
    // be there.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class WebFetchToFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server_.server().Get("/whole",
                             [this](const httplib::Request&, httplib::Response& response) {
                                 // The server's handlers and the test's body run on different
                                 // threads, so the count is kept in an atomic.
                                 ++requests_;
                                 response.set_content("whole", "text/plain");
                             });
        server_.server().Get("/moved",
                             [this](const httplib::Request&, httplib::Response& response) {
                                 ++requests_;
                                 response.set_redirect("/whole");
                                 // The fetch must follow the redirect: the test expects "whole" in
                                 // the file, never this "moved" body.
                                 response.set_content("moved", "text/plain");
                             });
        const std::pair<const char*, FaultyAnswer> faults[] = {
            {"/cut-short", FaultyAnswer::CutShort},
            {"/error-page", FaultyAnswer::ErrorPage},
            {"/endless", FaultyAnswer::Endless}};
        for (const auto& [path, fault] : faults) {
            server_.server().Get(
                path, [this, fault = fault](const httplib::Request&, httplib::Response& response) {
                    ++requests_;
                    answer_faultily(response, fault);
                });
        }
        server_.start();
    }

    TestHttpServer server_;
    std::atomic<int> requests_{0};
};

} // namespace

// Only an ok() answer reaches the destination, whole, and replaces what was there; any other
// leaves the destination as it was, and no partial or temporary file stays behind.
TEST_F(WebFetchToFile, OnlyAnOkAnswerReplacesTheDestinationAndNothingElseStays)
{
    struct Case
    {
        const char* path;
        bool ok;
    };
    const Case cases[] = {{"/whole", true},
                          {"/moved", true},
                          {"/cut-short", false},
                          {"/error-page", false},
                          {"/endless", false}};
    for (const auto& [transport, name] : both_transports) {
        for (const auto& c : cases) {
            // With an old file present, a failed fetch must leave "old" untouched; without one, it
            // must leave no file at all.
            for (const bool existed : {false, true}) {
                SCOPED_TRACE(std::string(name) + " " + c.path + (existed ? " over a file" : ""));
                TempDir folder;
                const fs::path destination = folder / "picture.jpg";
                if (existed)
                    std::ofstream(destination) << "old";
                WebRequest request{server_.base_url() + c.path};
                request.destination_file = destination.string();
                // A 1 MiB cap gives the endless answer a point at which to fail.
                request.max_bytes = 1 << 20;
                const WebResponse response = web_fetch(request, transport);
                EXPECT_EQ(response.ok(), c.ok) << response.error;
                EXPECT_EQ(response.body, "") << "the body went to the file";
                // For example, /cut-short over an existing file leaves only picture.jpg holding
                // "old", while /cut-short with no prior file leaves the folder empty.
                EXPECT_EQ(names_in(folder.path()), c.ok || existed
                                                       ? std::vector<std::string>{"picture.jpg"}
                                                       : std::vector<std::string>{});
                EXPECT_EQ(content_of(destination), c.ok ? "whole" : existed ? "old" : "");
            }
        }
    }
}

TEST_F(WebFetchToFile, AFolderThatTakesNoFileFailsTheRequestBeforeItIsSent)
{
    TempDir folder;
    for (const auto& [transport, name] : both_transports) {
        WebRequest request{server_.base_url() + "/whole"};
        // The "missing" folder does not exist, so no file can be created at this path.
        request.destination_file = (folder / "missing" / "picture.jpg").string();
        const WebResponse response = web_fetch(request, transport);
        EXPECT_FALSE(response.ok()) << name;
        EXPECT_NE(response.error, "") << name;
    }
    // Zero requests shows that neither transport contacted the server.
    EXPECT_EQ(requests_, 0);
    // The fetch must not create the missing folder while trying to write there.
    EXPECT_FALSE(fs::exists(folder / "missing"));
}
