/*
 * Checks that web_fetch with its default transport offers deflate in Accept-Encoding and decodes a
 * deflate body with and without the zlib wrapper. The local server answers /zlib and /raw with the
 * same text compressed each way, and plain text when deflate is not offered, so a missing offer
 * shows up as a body mismatch.
 */
#include "net/web_fetch.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// `text` deflated, with the zlib wrapper or as a raw stream (as some servers send "deflate").
std::string deflated(const std::string& text, bool raw)
{
    z_stream stream{};
    // A negative window-bits value makes deflate write a raw stream with no zlib header or
    // checksum.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, raw ? -MAX_WBITS : MAX_WBITS, 8,
                 Z_DEFAULT_STRATEGY);
    // deflateBound is the largest size the output can reach, so one Z_FINISH call fits the whole
    // stream; the string is then cut to total_out.
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

} // namespace

TEST(WebFetchEncoding, CurlOffersAndDecodesDeflateWithAndWithoutWrapper)
{
    const std::string text = "<i><d p=\"1\">弹幕</d></i>";
    TestHttpServer server;
    for (const bool raw : {false, true}) {
        server.server().Get(raw ? "/raw" : "/zlib", [&text, raw](const httplib::Request& request,
                                                                 httplib::Response& response) {
            // Without the offer the body is plain text that cannot equal the expected text, so the
            // test fails there.
            if (request.get_header_value("Accept-Encoding").find("deflate") == std::string::npos)
                return response.set_content("deflate not offered", "text/plain");
            response.set_header("Content-Encoding", "deflate");
            response.set_content(deflated(text, raw), "text/xml");
        });
    }
    server.start();
    for (const char* path : {"/zlib", "/raw"}) {
        WebRequest request{server.base_url() + path};
        EXPECT_EQ(web_fetch(request).body, text) << path;
    }
}
