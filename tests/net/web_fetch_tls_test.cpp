#include "net/web_fetch.h"
#include "services/endpoints.h"
#include "support/temp_dir.h"
#include "support/test_certificates.h"
#include "support/test_http_server.h"
#include "web_transports.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// Trusts a fresh test CA named in an Endpoints ini, as a test installation would, and trusts
// only the system's CAs again afterwards.
class WebFetchTls : public ::testing::Test
{
protected:
    void TearDown() override { trust_extra_ca_file({}); }

    // A fresh CA, trusted, and a server certificate it signed for the given names.
    TestCertificates trusted(const std::string& names = "IP:127.0.0.1,DNS:localhost")
    {
        const TestCertificates made = make_test_certificates(folder_.path(), names);
        const auto ini = folder_ / "Endpoints.ini";
        std::ofstream(ini) << "[Tls]\nca_file=" << made.ca_file << "\n";
        const Endpoints configured = load_endpoints(ini.string());
        EXPECT_EQ(configured.ca_file, made.ca_file);
        trust_extra_ca_file(configured.ca_file);
        return made;
    }

    // Fetches "/" of an HTTPS server presenting the given certificate with each transport.
    void expect_bodies(const TestCertificates& presented, const std::string& host,
                       const std::string& body)
    {
        TestHttpServer server(presented);
        server.server().Get("/", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("secret", "text/plain");
        });
        server.start();
        std::string url = server.base_url() + "/";
        url.replace(url.find("127.0.0.1"), 9, host);
        for (const auto& [transport, name] : both_transports) {
            WebRequest request{url};
            EXPECT_EQ(web_fetch(request, transport).body, body) << name << " " << url;
        }
    }

    TempDir folder_;
};

} // namespace

TEST_F(WebFetchTls, ServerSignedByTheConfiguredCaIsTrusted)
{
    const TestCertificates certificates = trusted();
    expect_bodies(certificates, "127.0.0.1", "secret");
    expect_bodies(certificates, "localhost", "secret");
}

TEST_F(WebFetchTls, UnknownCertificateIsRefused)
{
    trusted();
    TempDir other;
    expect_bodies(make_test_certificates(other.path()), "127.0.0.1", "");
}

TEST_F(WebFetchTls, CertificateForAnotherHostIsRefused)
{
    const TestCertificates certificates = trusted("DNS:localhost");
    expect_bodies(certificates, "localhost", "secret");
    expect_bodies(certificates, "127.0.0.1", "");
}
