/*
 * Checks what web_fetch sends and how it reads answers, mostly on both transports against a local
 * TestHttpServer whose last_request shows the headers, method and path that arrived: default and
 * caller headers with normalised names, POST bodies, an out-of-range method, several threads,
 * proxy variables, cookie text updated from Set-Cookie lines, and redirects. The WebFetch fixture
 * serves /hello with fixed text and /echo, which returns a POST body as it came. Where the
 * transports differ, each case holds the outcome for each.
 */
#include "net/web_fetch.h"
#include "support/test_http_server.h"
#include "web_transports.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// The same User-Agent text that with_default_headers appends.
constexpr const char* user_agent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/88.0.4324.150 Safari/537.36 Edg/88.0.705.68";

// The values of every header the server received under exactly this name.
std::vector<std::string> values_named(const httplib::Headers& headers, const std::string& name)
{
    std::vector<std::string> values;
    // httplib::Headers can hold one name several times, so every value is collected; a header sent
    // twice shows up as two values.
    for (const auto& [key, value] : headers) {
        if (key == name)
            values.push_back(value);
    }
    return values;
}

// An empty vector stands for a header that was not sent.
std::vector<std::string> one(const std::string& value)
{
    return {value};
}

class WebFetch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server_.server().Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        server_.server().Post("/echo",
                              [](const httplib::Request& request, httplib::Response& response) {
                                  response.set_content(request.body, "application/octet-stream");
                              });
        server_.start();
    }

    TestHttpServer server_;
};

} // namespace

TEST_F(WebFetch, SendsTheDefaultHeadersWithNormalisedNames)
{
    for (const auto& [transport, name] : both_transports) {
        for (const HttpMethod method : {HttpMethod::Get, HttpMethod::Post}) {
            const bool post = method == HttpMethod::Post;
            SCOPED_TRACE(std::string(name) + (post ? " POST" : " GET"));
            WebRequest request{server_.base_url() + (post ? "/echo" : "/hello"), method};
            // Only the request the server records matters, so the body is dropped.
            web_fetch(request, transport).body;
            const httplib::Headers sent = server_.last_request().headers;
            EXPECT_EQ(values_named(sent, "Accept"), one("*/*"));
            // With no caller header, Referer is the request's own URL.
            EXPECT_EQ(values_named(sent, "Referer"), one(request.url));
            EXPECT_EQ(values_named(sent, "Accept-Language"), one("zh-cn"));
            EXPECT_EQ(values_named(sent, "User-Agent"), one(user_agent));
            const std::vector<std::string> content_type =
                post ? one("application/x-www-form-urlencoded") : std::vector<std::string>{};
            EXPECT_EQ(values_named(sent, "Content-Type"), content_type);
            // Empty cookie text must not produce an empty Cookie header.
            EXPECT_EQ(sent.count("Cookie"), 0u) << "no cookies, no Cookie header";
        }
    }
}

TEST_F(WebFetch, CallersLowerCaseLinesAreSentOnceWithNormalisedNames)
{
    for (const auto& [transport, name] : both_transports) {
        SCOPED_TRACE(name);
        WebRequest request{server_.base_url() + "/hello"};
        // The caller's accept line must take the place of the default Accept rather than add a
        // second one.
        request.headers = "accept: text/html\r\nx-requested-with: XMLHttpRequest";
        EXPECT_EQ(web_fetch(request, transport).body, "hello");
        const httplib::Headers sent = server_.last_request().headers;
        // count matches names without case, so 1 also rules out a second Accept under another
        // spelling.
        EXPECT_EQ(sent.count("accept"), 1u) << "header names compare without case";
        EXPECT_EQ(values_named(sent, "Accept"), one("text/html"));
        EXPECT_EQ(values_named(sent, "X-Requested-With"), one("XMLHttpRequest"));
    }
}

TEST_F(WebFetch, PostSendsTheBytesBeforeTheText)
{
    // The bytes hold a zero byte and 0xff, so the length 7 is given; construction from a C string
    // would stop at the zero.
    const std::string bytes("b\0y\xfftes", 7);
    struct Case
    {
        const char* name;
        std::string body_text;
        std::string body_bytes;
        std::string sent;
    };
    // body_bytes, when not empty, is sent instead of body_text; an empty body still goes as a
    // POST.
    const Case cases[] = {
        {"bytes win", "a=1&b=2", bytes, bytes},
        {"text when no bytes", "a=1&b=2", "", "a=1&b=2"},
        {"empty body", "", "", ""},
    };
    for (const auto& [transport, name] : both_transports) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.name);
            WebRequest request{server_.base_url() + "/echo", HttpMethod::Post, c.body_text};
            request.body_bytes = c.body_bytes;
            EXPECT_EQ(web_fetch(request, transport).body, c.sent);
            EXPECT_EQ(server_.last_request().method, "POST");
        }
    }
}

TEST_F(WebFetch, OutOfRangeMethodIsGet)
{
    for (const auto& [transport, name] : both_transports) {
        SCOPED_TRACE(name);
        // 42 is not a value of HttpMethod; the request must go out as GET.
        WebRequest request{server_.base_url() + "/hello", static_cast<HttpMethod>(42)};
        EXPECT_EQ(web_fetch(request, transport).body, "hello");
        EXPECT_EQ(server_.last_request().method, "GET");
    }
}

TEST_F(WebFetch, RunsOnSeveralThreadsAtOnce)
{
    std::vector<std::string> bodies(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        threads.emplace_back([&, i] {
            WebRequest request{server_.base_url() + "/hello"};
            // Threads alternate transports by index, two each, and each writes only its own slot
            // of bodies.
            bodies[i] = web_fetch(request, both_transports[i % 2].transport).body;
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < bodies.size(); ++i)
        EXPECT_EQ(bodies[i], "hello") << both_transports[i % 2].name << " on thread " << i;
}

TEST_F(WebFetch, IgnoresTheProxySettingsOfTheEnvironment)
{
    // Every proxy variable points at a local address other than the server's, so getting hello
    // shows neither transport went through them.
    const char* variables[] = {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"};
    for (const char* variable : variables)
        setenv(variable, "http://127.0.0.1:9", 1);
    for (const auto& [transport, name] : both_transports) {
        WebRequest request{server_.base_url() + "/hello"};
        EXPECT_EQ(web_fetch(request, transport).body, "hello") << name;
    }
    // Unset afterwards so later tests in the same process run without them.
    for (const char* variable : variables)
        unsetenv(variable);
}

TEST(WebFetchCookies, EachTransportReadsTheSetCookieLinesByItsOwnRule)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> set;
        const char* held;
        const char* curl;
        const char* qt;
    };
    // First case: held "a=1; sid=old; b=2" and "sid=new; Path=/; HttpOnly" give "sid=new; a=1;
    // b=2": the set cookie goes first, the old value of that name is removed and the attributes
    // are dropped. The value deleted removes the cookie.
    const Case cases[] = {
        {"attributes dropped, new value first",
         {{"Set-Cookie", "sid=new; Path=/; HttpOnly"}},
         "a=1; sid=old; b=2",
         "sid=new; a=1; b=2",
         "sid=new; a=1; b=2"},
        {"two cookies",
         {{"Set-Cookie", "x=1; Path=/"}, {"Set-Cookie", "y=2; Domain=127.0.0.1"}},
         "y=0; z=3",
         "x=1; y=2; z=3",
         "x=1; y=2; z=3"},
        {"deleted", {{"Set-Cookie", "sid=deleted; Path=/"}}, "a=1; sid=old", "a=1", "a=1"},
        {"no attributes", {{"Set-Cookie", "sid=new"}}, "a=1", "sid=new; a=1", "sid=new; a=1"},
        {"no space after the semicolon: curl keeps the line",
         {{"Set-Cookie", "sid=new;Path=/"}},
         "a=1",
         "sid=new;Path=/; a=1",
         "sid=new; a=1"},
        {"lower-case name: qt ignores it",
         {{"set-cookie", "sid=new; Path=/"}},
         "a=1",
         "sid=new; a=1",
         "a=1"},
    };
    for (const auto& c : cases) {
        TestHttpServer server;
        // Each case gets its own server, since the handler sends that case's Set-Cookie lines.
        server.server().Get("/", [&c](const httplib::Request&, httplib::Response& response) {
            for (const auto& [name, value] : c.set)
                response.set_header(name.c_str(), value);
            response.set_content("ok", "text/plain");
        });
        server.start();
        for (const auto& [transport, name] : both_transports) {
            SCOPED_TRACE(std::string(name) + ": " + c.name);
            WebRequest request{server.base_url() + "/"};
            request.cookies = c.held;
            WebResponse response;
            EXPECT_EQ((response = web_fetch(request, transport)).body, "ok");
            // The held text went out unchanged as one Cookie header.
            EXPECT_EQ(values_named(server.last_request().headers, "Cookie"), one(c.held));
            const char* expected = transport == WebTransport::Curl ? c.curl : c.qt;
            // The request's cookie text and the response's copy must both hold the same result.
            EXPECT_EQ(request.cookies, expected);
            EXPECT_EQ(response.cookies, expected);
        }
    }
}

TEST(WebFetchCookies, QtDropsACookieHeaderNameFromTheCookieText)
{
    TestHttpServer server;
    server.start();
    WebRequest request{server.base_url() + "/"};
    // The held text starts with a header name; the Qt transport sends only what follows it.
    request.cookies = "cookie: a=1; b=2";
    web_fetch(request, WebTransport::Qt).body;
    EXPECT_EQ(values_named(server.last_request().headers, "Cookie"), one("a=1; b=2"));
}

TEST(WebFetchRedirect, CurlSeesTheCookiesOfEveryHopQtOnlyTheFinalOnes)
{
    TestHttpServer server;
    server.server().Get("/start", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Set-Cookie", "hop=1; Path=/");
        response.set_redirect("/final");
    });
    server.server().Get("/final", [](const httplib::Request& request, httplib::Response& response) {
        response.set_header("Set-Cookie", "fin=2; Path=/");
        response.set_content(request.get_header_value("Cookie"), "text/plain");
    });
    server.start();

    WebRequest request{server.base_url() + "/start"};
    request.cookies = "a=1";
    WebResponse response;
    // /final echoes the Cookie header it got, so the body shows what the last hop sent: the
    // default transport passes on the hop's cookie and keeps it with fin.
    EXPECT_EQ((response = web_fetch(request)).body, "hop=1; a=1")
        << "the cookie engine sends the hop's";
    EXPECT_EQ(request.cookies, "hop=1; fin=2; a=1");
    EXPECT_EQ(response.location, "/final") << "the first Location line of the header text";

    request.cookies = "a=1";
    // The Qt transport sends the caller's cookies only, keeps only the final answer's and leaves
    // location empty after following the redirect.
    EXPECT_EQ((response = web_fetch(request, WebTransport::Qt)).body, "a=1");
    EXPECT_EQ(request.cookies, "fin=2; a=1");
    EXPECT_EQ(response.location, "");
}

TEST(WebFetchRedirect, TheLocationIsReadWhateverTheLetterCaseOfItsName)
{
    for (const char* name : {"Location", "location", "LOCATION"}) {
        SCOPED_TRACE(name);
        TestHttpServer server;
        server.server().Get("/start", [name](const httplib::Request&, httplib::Response& response) {
            // The status is set by hand because set_header alone would send 200 and no redirect.
            response.status = 302;
            response.set_header(name, "/final");
        });
        server.server().Get("/final", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("final", "text/plain");
        });
        server.start();
        WebRequest request{server.base_url() + "/start"};
        const WebResponse response = web_fetch(request);
        EXPECT_EQ(response.body, "final");
        EXPECT_EQ(response.location, "/final");
    }
}

TEST(WebFetchRedirect, NoRedirectReturnsTheRedirectAndItsLocation)
{
    TestHttpServer server;
    server.server().Get("/start", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/final");
        response.set_content("moved", "text/plain");
    });
    server.server().Get("/final", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("final", "text/plain");
    });
    server.start();
    for (const auto& [transport, name] : both_transports) {
        SCOPED_TRACE(name);
        WebRequest request{server.base_url() + "/start"};
        // no_redirect returns the 3xx answer itself, with its body, Location and header text.
        request.no_redirect = true;
        WebResponse response;
        EXPECT_EQ((response = web_fetch(request, transport)).body, "moved");
        // Only the presence of /final is checked, so a relative or a full address both pass.
        EXPECT_NE(response.location.find("/final"), std::string::npos) << response.location;
        // /final was never asked for.
        EXPECT_EQ(server.last_request().path, "/start");
        EXPECT_NE(response.headers.find("text/plain"), std::string::npos) << response.headers;
    }
}

TEST(WebFetchRedirect, APostRedirectedGoesOnAsTheStatusSays)
{
    TestHttpServer server;
    server.server().Post(R"(/moved/(\d+))",
                         [](const httplib::Request& request, httplib::Response& response) {
                             // The status comes from the path, so one handler serves every
                             // redirect code.
                             response.set_redirect("/landing", std::stoi(request.matches[1]));
                         });
    server.server().Get("/landing", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("GET", "text/plain");
    });
    server.server().Post("/landing",
                         [](const httplib::Request& request, httplib::Response& response) {
                             response.set_content("POST " + request.body, "text/plain");
                         });
    server.start();
    // 301, 302 and 303 turn the POST into a GET without body; 307 and 308 repeat the POST with its
    // body a=1.
    const std::pair<int, const char*> cases[] = {
        {301, "GET"}, {302, "GET"}, {303, "GET"}, {307, "POST a=1"}, {308, "POST a=1"}};
    for (const auto& [transport, name] : both_transports) {
        for (const auto& [status, landed] : cases) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(status));
            WebRequest request{server.base_url() + "/moved/" + std::to_string(status),
                               HttpMethod::Post, "a=1"};
            const WebResponse response = web_fetch(request, transport);
            EXPECT_TRUE(response.ok()) << response.error;
            EXPECT_EQ(response.body, landed);
        }
    }
}
