#include "net/web_fetch.h"
#include "support/temp_dir.h"
#include "support/test_certificates.h"
#include "support/test_http_server.h"
#include "web_transports.h"

#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// The requests servers saw, in order, each as "<scheme> <host name><path>: <Cookie header>".
class CookieLog
{
public:
    void record(const std::string& scheme, const httplib::Request& request)
    {
        const std::string host = request.get_header_value("Host");
        const std::lock_guard lock(mutex_);
        seen_.push_back(scheme + " " + host.substr(0, host.rfind(':')) + request.path + ": " +
                        request.get_header_value("Cookie"));
    }

    std::vector<std::string> take()
    {
        const std::lock_guard lock(mutex_);
        return std::exchange(seen_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> seen_;
};

// "/go?to=URL" redirects to URL and sets the cookie "hop"; "/end" answers "end" and sets "end".
void serve_redirects(TestHttpServer& server, const std::string& scheme, CookieLog& log)
{
    server.server().Get(
        "/go", [&log, scheme](const httplib::Request& request, httplib::Response& response) {
            log.record(scheme, request);
            response.set_header("Set-Cookie", "hop=1; Path=/");
            response.set_redirect(request.get_param_value("to"));
        });
    server.server().Get(
        "/end", [&log, scheme](const httplib::Request& request, httplib::Response& response) {
            log.record(scheme, request);
            response.set_header("Set-Cookie", "end=1; Path=/");
            response.set_content("end", "text/plain");
        });
}

// The address of "/go" on `base` that redirects to `target`.
std::string redirect_to(const std::string& base, const std::string& target)
{
    return base + "/go?to=" + httplib::detail::encode_query_param(target);
}

class WebFetchCookieScope : public ::testing::Test
{
protected:
    void SetUp() override
    {
        trust_extra_ca_file(certificates_.ca_file);
        serve_redirects(plain_, "http", log_);
        serve_redirects(secure_, "https", log_);
        plain_.start();
        secure_.start();
    }
    void TearDown() override { trust_extra_ca_file({}); }

    TempDir folder_;
    TestCertificates certificates_ = make_test_certificates(folder_.path());
    CookieLog log_;
    TestHttpServer plain_;
    TestHttpServer secure_{certificates_};
};

} // namespace

// The caller's cookies go with the redirects that stay on the host they were sent to, also when
// the chain leaves it and comes back, but never to another host name (the same server reached as
// "localhost") and never from https to plain http. A cookie that such a host sets is not taken
// into the caller's cookie text either. libcurl's cookie engine also sends the cookies a hop set
// on that hop's own host; the Qt transport sends the caller's only.
TEST_F(WebFetchCookieScope, CookiesFollowRedirectsOnlyOnTheirHostAndNeverFromHttpsToHttp)
{
    const std::string here = plain_.base_url();
    std::string elsewhere = here;
    elsewhere.replace(elsewhere.find("127.0.0.1"), 9, "localhost");
    const std::string tls = secure_.base_url();

    struct Case
    {
        const char* name;
        std::string url;
        std::vector<std::string> seen_curl;
        std::vector<std::string> seen_qt;
        const char* held_curl;
        const char* held_qt;
    };
    const Case cases[] = {
        {"same host",
         redirect_to(here, here + "/end"),
         {"http 127.0.0.1/go: a=1", "http 127.0.0.1/end: hop=1; a=1"},
         {"http 127.0.0.1/go: a=1", "http 127.0.0.1/end: a=1"},
         "hop=1; end=1; a=1",
         "end=1; a=1"},
        {"another host",
         redirect_to(here, elsewhere + "/end"),
         {"http 127.0.0.1/go: a=1", "http localhost/end: "},
         {"http 127.0.0.1/go: a=1", "http localhost/end: "},
         "hop=1; a=1",
         "a=1"},
        {"another host and back",
         redirect_to(here, redirect_to(elsewhere, here + "/end")),
         {"http 127.0.0.1/go: a=1", "http localhost/go: ", "http 127.0.0.1/end: hop=1; a=1"},
         {"http 127.0.0.1/go: a=1", "http localhost/go: ", "http 127.0.0.1/end: a=1"},
         "hop=1; end=1; a=1",
         "end=1; a=1"},
        // The hop's own cookie was set without "Secure", so the cookie engine may send it on.
        {"https to http on the same host (Qt does not follow)",
         redirect_to(tls, here + "/end"),
         {"https 127.0.0.1/go: a=1", "http 127.0.0.1/end: hop=1"},
         {"https 127.0.0.1/go: a=1"},
         "hop=1; a=1",
         "hop=1; a=1"},
        {"https to https",
         redirect_to(tls, tls + "/end"),
         {"https 127.0.0.1/go: a=1", "https 127.0.0.1/end: hop=1; a=1"},
         {"https 127.0.0.1/go: a=1", "https 127.0.0.1/end: a=1"},
         "hop=1; end=1; a=1",
         "end=1; a=1"},
    };
    for (const auto& [transport, name] : both_transports) {
        const bool curl = transport == WebTransport::Curl;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.name);
            WebRequest request{c.url};
            request.cookies = "a=1";
            const WebResponse response = web_fetch(request, transport);
            const std::vector<std::string>& seen = curl ? c.seen_curl : c.seen_qt;
            EXPECT_EQ(log_.take(), seen);
            EXPECT_TRUE(response.complete) << response.error;
            EXPECT_EQ(response.body, seen.back().find("/end") != std::string::npos ? "end" : "");
            EXPECT_EQ(request.cookies, curl ? c.held_curl : c.held_qt);
        }
    }
}
