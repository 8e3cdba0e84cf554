/*
 * Checks how web_fetch fails on both transports: addresses and redirects that are not http or
 * https are not fetched, broken or faulty servers give an empty body with an error, only a whole
 * 2xx answer is ok, and the byte limit, the time-out and a stop each end a transfer as a failure.
 * TestHttpServer gives well-formed or faulty answers, RawListener connections that misbehave below
 * HTTP. Each check loops over both_transports, expecting the same outcome from both.
 */
#include "net/web_fetch.h"
#include "support/faulty_answer.h"
#include "support/raw_listener.h"
#include "support/temp_dir.h"
#include "support/test_http_server.h"
#include "support/wait_until.h"
#include "web_transports.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <stop_token>
#include <thread>
#include <vector>

TEST(WebFetchFailure, OnlyWebAddressesAreFetched)
{
    TempDir folder;
    std::ofstream(folder / "page.txt") << "local";
    TestHttpServer server;
    server.server().Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("served", "text/plain");
    });
    server.start();
    // Stripping the scheme lets the same server be named under other schemes and with none.
    const std::string host_and_port = server.base_url().substr(std::string("http://").size());
    const std::string refused[] = {
        "file://" + (folder / "page.txt").string(),
        "ftp://" + host_and_port + "/",
        "gopher://" + host_and_port + "/",
        host_and_port + "/",
        "",
    };
    for (const auto& [transport, name] : both_transports) {
        for (const auto& url : refused) {
            WebRequest request{url};
            request.cookies = "a=1";
            WebResponse response;
            // The assignment inside EXPECT_EQ keeps the response, so its cookies can be checked: a
            // refused address returns the caller's cookie text unchanged.
            EXPECT_EQ((response = web_fetch(request, transport)).body, "") << name << " " << url;
            EXPECT_EQ(response.cookies, "a=1") << name << " " << url;
        }
    }
    // An empty method means the server never received a request, so not even the ftp or gopher
    // addresses pointing at its port reached it.
    EXPECT_EQ(server.last_request().method, "") << "the server was asked";
    // The scheme is matched without case: HTTP in capitals is still fetched.
    for (const auto& [transport, name] : both_transports) {
        WebRequest upper_case{"HTTP://" + host_and_port + "/"};
        EXPECT_EQ(web_fetch(upper_case, transport).body, "served") << name;
    }
}

TEST(WebFetchFailure, RedirectsLeadOnlyToWebAddresses)
{
    TempDir folder;
    std::ofstream(folder / "page.txt") << "local";
    const std::string file_url = "file://" + (folder / "page.txt").string();
    TestHttpServer server;
    server.server().Get("/", [&file_url](const httplib::Request&, httplib::Response& response) {
        // The redirect leads to a file URL, so the body must stay empty and the local file unread.
        response.set_redirect(file_url);
    });
    server.start();
    for (const auto& [transport, name] : both_transports) {
        WebRequest request{server.base_url() + "/"};
        EXPECT_EQ(web_fetch(request, transport).body, "") << name;
    }
}

TEST(WebFetchFailure, BrokenServersGiveAnEmptyBody)
{
    const std::pair<RawListener::Behaviour, const char*> cases[] = {
        {RawListener::Behaviour::Closed, "refused connection"},
        {RawListener::Behaviour::Drop, "dropped connection"},
        {RawListener::Behaviour::Garbage, "garbage answer"},
    };
    for (const auto& [behaviour, case_name] : cases) {
        RawListener listener(behaviour);
        for (const auto& [transport, name] : both_transports) {
            WebRequest request{listener.url()};
            request.cookies = "a=1";
            WebResponse response;
            EXPECT_EQ((response = web_fetch(request, transport)).body, "")
                << name << ": " << case_name;
            EXPECT_FALSE(response.complete) << name << ": " << case_name;
            EXPECT_NE(response.error, "") << name << ": " << case_name;
            // A failed fetch must leave the caller's cookie text as it was.
            EXPECT_EQ(request.cookies, "a=1") << name << ": " << case_name;
        }
    }
}

TEST(WebFetchFailure, OnlyWholeAnswersWithA2xxStatusAreOk)
{
    TestHttpServer server;
    server.server().Get("/whole", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("whole", "text/plain");
    });
    const std::pair<const char*, FaultyAnswer> faults[] = {{"/cut-short", FaultyAnswer::CutShort},
                                                           {"/error-page", FaultyAnswer::ErrorPage},
                                                           {"/endless", FaultyAnswer::Endless}};
    for (const auto& [path, fault] : faults) {
        server.server().Get(path, [fault](const httplib::Request&, httplib::Response& response) {
            answer_faultily(response, fault);
        });
    }
    server.start();
    struct Case
    {
        const char* path;
        bool complete;
        int status;
        bool ok;
        std::string body;
    };
    // The error page is whole, so its body is kept and error is empty, yet a 404 is not ok();
    // cut-short and endless answers said 200 but are not complete, so their body is dropped.
    const Case cases[] = {
        {"/whole", true, 200, true, "whole"},
        {"/cut-short", false, 200, false, ""},
        {"/error-page", true, 404, false, error_page_body},
        {"/endless", false, 200, false, ""},
    };
    for (const auto& [transport, name] : both_transports) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.path);
            WebRequest request{server.base_url() + c.path};
            const WebResponse response = web_fetch(request, transport);
            EXPECT_EQ(response.complete, c.complete);
            EXPECT_EQ(response.status, c.status);
            EXPECT_EQ(response.ok(), c.ok);
            EXPECT_EQ(response.body, c.body);
            // error is empty exactly when the answer was complete, whatever its status.
            EXPECT_EQ(response.error.empty(), c.complete) << response.error;
        }
    }
}

TEST(WebFetchFailure, BodyPastTheRequestsByteLimitIsRefused)
{
    const std::string body(1000, 'b');
    TestHttpServer server;
    server.server().Get("/", [&body](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "application/octet-stream");
    });
    server.start();
    for (const auto& [transport, name] : both_transports) {
        // A limit equal to the body's 1000 bytes fits; with 999 the body is refused and the error
        // names the limit, "longer than 999 bytes".
        for (const std::size_t limit : {body.size(), body.size() - 1}) {
            SCOPED_TRACE(std::string(name) + " limit " + std::to_string(limit));
            WebRequest request{server.base_url() + "/"};
            request.max_bytes = limit;
            const WebResponse response = web_fetch(request, transport);
            const bool fits = limit >= body.size();
            EXPECT_EQ(response.ok(), fits);
            EXPECT_EQ(response.body, fits ? body : "");
            EXPECT_EQ(response.error, fits ? "" : "the answer is longer than 999 bytes");
        }
    }
}

// Waits out the 15-second time-out once: both transports against a server that never answers
// and one that stops in the middle of the body, all at the same time, each on a thread of its own
// (the Qt transport runs its event loop on any thread). Neither counts as an answer.
TEST(WebFetchFailure, TimeOutIsAFailure)
{
    RawListener silent(RawListener::Behaviour::Silent);
    RawListener partial(RawListener::Behaviour::Partial);
    // Each Fetch refers to a listener that lives until after every thread is joined.
    struct Fetch
    {
        const RawListener& server;
        NamedTransport transport;
        WebResponse response{};
    };
    std::vector<Fetch> fetches;
    for (const auto& transport : both_transports) {
        fetches.push_back({silent, transport});
        fetches.push_back({partial, transport});
    }
    std::vector<std::thread> threads;
    // Threads start only after fetches is filled, since a later push_back could move the elements
    // the threads refer to. Running all four at once waits out a single time-out instead of four.
    for (auto& fetch : fetches) {
        threads.emplace_back([&fetch] {
            WebRequest request{fetch.server.url()};
            fetch.response = web_fetch(request, fetch.transport.transport);
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (const auto& fetch : fetches) {
        SCOPED_TRACE(std::string(fetch.transport.name) + " " + fetch.server.url());
        EXPECT_FALSE(fetch.response.complete);
        EXPECT_EQ(fetch.response.body, "");
        EXPECT_NE(fetch.response.error, "");
    }
}

// A fetch stopped from another thread while the server holds it (waiting for the answer, or in
// the middle of the TLS handshake) ends as a failure that says it was stopped, not the 15-second
// time-out; a request stopped before it starts is never sent.
TEST(WebFetchFailure, StoppedFetchEndsAsAFailure)
{
    // true stops before the thread starts, so nothing may be sent; false stops once the server has
    // read the request.
    const std::pair<bool, const char*> moments[] = {{true, " stopped before"},
                                                    {false, " stopped during"}};
    for (const auto& [transport, name] : both_transports) {
        for (const auto& [stop_first, moment] : moments) {
            for (const std::string scheme : {"http", "https"}) {
                SCOPED_TRACE(std::string(name) + moment + " " + scheme);
                RawListener mute(RawListener::Behaviour::Mute);
                std::stop_source stop;
                if (stop_first)
                    stop.request_stop();
                std::atomic<bool> returned{false};
                WebResponse response;
                std::thread fetching([&, transport = transport] {
                    // Dropping the listener's leading "http" and prefixing the scheme gives the
                    // same address as http or https, so the https case is held in the TLS
                    // handshake.
                    WebRequest request{scheme + mute.url().substr(4)};
                    request.stop = stop.get_token();
                    response = web_fetch(request, transport);
                    returned = true;
                });
                if (!stop_first) {
                    // Waits until the listener has read the request, so the stop lands while the
                    // fetch is held.
                    ASSERT_TRUE(wait_until([&] { return mute.requests_read() == 1; }));
                    // returned still false shows the server was holding the fetch when the stop
                    // came.
                    EXPECT_FALSE(returned) << "the fetch ended before it was stopped";
                    stop.request_stop();
                }
                fetching.join();
                EXPECT_FALSE(response.complete);
                EXPECT_FALSE(response.ok());
                EXPECT_EQ(response.body, "");
                EXPECT_EQ(response.error, "stopped");
                // A stop before the start sends nothing; a stop during it leaves exactly the one
                // request read.
                EXPECT_EQ(mute.requests_read(), stop_first ? 0 : 1);
            }
        }
    }
}

// A transport that reads ahead of its byte limit holds what it read in memory until its abort
// lands: a fast endless body then takes the process far past the limit. The server can send no
// more than the limit, the transport's small read-ahead and the system's socket buffers before
// the client hangs up.
TEST(WebFetchFailure, AnEndlessBodyIsReadNoFurtherThanTheLimitAllows)
{
    constexpr std::size_t limit = 1 << 20;
    // The allowance of 32 MiB for socket buffers sits on top of the 1 MiB limit, which the error
    // message gives as 1048576 bytes.
    constexpr std::size_t socket_buffers = 32 << 20;
    std::atomic<std::size_t> sent{0};
    std::atomic<bool> hung_up{false};
    TestHttpServer server;
    server.server().Get("/", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/octet-stream",
                                              [&](std::size_t, httplib::DataSink& sink) {
                                                  // The provider writes 64 KiB blocks without end; a
                                                  // failed write means the client closed the
                                                  // connection, which ends the stream and sets
                                                  // hung_up.
                                                  static const std::string block(64 * 1024, 'y');
                                                  if (!sink.write(block.data(), block.size())) {
                                                      hung_up = true;
                                                      return false;
                                                  }
                                                  sent += block.size();
                                                  return true;
                                              });
    });
    server.start();
    for (const auto& [transport, name] : both_transports) {
        SCOPED_TRACE(name);
        // The counters and the server are shared across transports, so each run starts from zero.
        sent = 0;
        hung_up = false;
        WebRequest request{server.base_url() + "/"};
        request.max_bytes = limit;
        const WebResponse response = web_fetch(request, transport);
        EXPECT_EQ(response.error, "the answer is longer than 1048576 bytes");
        // web_fetch can return before the server notices the hang-up, so sent is read only after
        // hung_up is set.
        ASSERT_TRUE(wait_until([&] { return hung_up.load(); }));
        EXPECT_LT(sent.load(), limit + socket_buffers);
    }
}
