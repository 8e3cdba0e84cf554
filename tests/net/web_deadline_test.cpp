#include "net/web_action.h"
#include "net/web_fetch.h"
#include "support/faulty_answer.h"
#include "support/raw_listener.h"
#include "support/test_http_server.h"
#include "web_transports.h"

#include <chrono>
#include <gtest/gtest.h>
#include <stop_token>
#include <string>

using namespace std::chrono_literals;

// A request whose deadline has passed is not sent, and counts as a service not reached.
TEST(WebDeadline, ARequestWithNoTimeLeftIsNotSent)
{
    RawListener mute(RawListener::Behaviour::Mute);
    for (const auto& [transport, name] : both_transports) {
        SCOPED_TRACE(name);
        WebRequest request{mute.url()};
        request.deadline = WebClock::now() - 1ms;
        const WebResponse response = web_fetch(request, transport);
        EXPECT_FALSE(response.complete);
        EXPECT_TRUE(response.unreached);
        EXPECT_NE(response.error, "");
    }
    EXPECT_EQ(mute.requests_read(), 0);
}

// A server that takes the request and never answers ends the transfer at the request's deadline,
// long before the transfer's own limit, as a service not reached.
TEST(WebDeadline, AMuteServerEndsTheTransferAtTheDeadline)
{
    for (const auto& [transport, name] : both_transports) {
        SCOPED_TRACE(name);
        RawListener mute(RawListener::Behaviour::Mute);
        WebRequest request{mute.url()};
        request.deadline = WebClock::now() + 300ms;
        const WebResponse response = web_fetch(request, transport);
        EXPECT_FALSE(response.complete);
        EXPECT_TRUE(response.unreached);
        EXPECT_EQ(response.status, 0);
        EXPECT_EQ(mute.requests_read(), 1);
    }
}

// The requests of one action share its deadline: the first one, held by a mute server, uses all
// of it, and the second one is never sent. A new action has time again.
TEST(WebDeadline, AnActionsRequestsShareOneDeadline)
{
    for (const auto& [transport, name] : both_transports) {
        SCOPED_TRACE(name);
        RawListener mute(RawListener::Behaviour::Mute);
        const WebAction action = WebAction::within(300ms);
        EXPECT_FALSE(action.unreached());
        for (int i = 0; i < 2; ++i) {
            WebRequest request{mute.url()};
            EXPECT_FALSE(action.fetch(request, transport).complete);
        }
        EXPECT_EQ(mute.requests_read(), 1) << "the second request was sent";
        EXPECT_TRUE(action.unreached());
        // A copy with a stop belongs to the same action.
        EXPECT_TRUE(action.with_stop({}).unreached());

        const WebAction next = WebAction::within(300ms);
        WebRequest request{mute.url()};
        next.fetch(request, transport);
        EXPECT_EQ(mute.requests_read(), 2);
    }
}

// Only a service that gave no answer counts as not reached: a refused or dropped connection. An
// answer that came, whole or not, and a stop do not.
TEST(WebDeadline, OnlyNoAnswerCountsAsUnreached)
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
    RawListener refusing(RawListener::Behaviour::Closed);
    RawListener dropping(RawListener::Behaviour::Drop);
    RawListener mute(RawListener::Behaviour::Mute);
    std::stop_source stopped;
    stopped.request_stop();
    struct Case
    {
        const char* name;
        std::string url;
        std::stop_token stop;
        bool unreached;
    };
    const Case cases[] = {
        {"refused", refusing.url(), {}, true},
        {"dropped", dropping.url(), {}, true},
        {"whole answer", server.base_url() + "/whole", {}, false},
        {"cut short", server.base_url() + "/cut-short", {}, false},
        {"error page", server.base_url() + "/error-page", {}, false},
        {"past the byte limit", server.base_url() + "/endless", {}, false},
        {"stopped", mute.url(), stopped.get_token(), false},
    };
    for (const auto& [transport, name] : both_transports) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.name);
            WebRequest request{c.url};
            request.stop = c.stop;
            EXPECT_EQ(web_fetch(request, transport).unreached, c.unreached);
        }
    }
}
