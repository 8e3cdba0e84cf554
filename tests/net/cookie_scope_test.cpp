/*
 * Tests cookies_may_go_to, which decides from an origin address and a target address whether the
 * origin's cookies may be sent to the target.
 */
#include "net/cookie_scope.h"

#include <gtest/gtest.h>

TEST(CookieScope, CookiesGoOnlyToTheirHostAndNamesUnderItNeverDownToHttp)
{
    struct Case
    {
        const char* origin;
        const char* target;
        bool sent;
    };
    const Case cases[] = {
        {"https://api.example.com/a", "https://api.example.com/b?c=1", true},
        {"https://api.example.com/", "https://api.example.com:8443/", true},
        {"http://api.example.com/", "https://api.example.com/", true},
        {"http://api.example.com/", "http://api.example.com/", true},
        {"https://API.Example.com/", "https://api.example.COM/", true},
        {"https://api.example.com/", "https://v2.api.example.com/", true},
        {"https://api.example.com/", "http://api.example.com/", false},
        {"https://api.example.com/", "http://v2.api.example.com/", false},
        {"https://api.example.com/", "https://www.example.com/", false},
        {"https://api.example.com/", "https://example.com/", false},
        {"https://api.example.com/", "https://evilapi.example.com/", false},
        {"https://api.example.com/", "https://api.example.com.evil.net/", false},
        {"https://api.example.com/", "https://evil.net/?api.example.com", false},
        {"https://api.example.com/", "https://api.example.com@evil.net/", false},
        {"http://127.0.0.1:80/", "http://127.0.0.1:8080/", true},
        {"http://127.0.0.1/", "http://localhost/", false},
        {"http://[::1]:80/", "http://[::1]:81/", true},
        {"http://[::1]/", "http://127.0.0.1/", false},
        {"http://api.example.com/a b", "http://api.example.com/c d", true},
        {"http://api.example.com/", "ftp://api.example.com/", false},
        {"https://api.example.com/", "not an address", false},
        {"not an address", "https://api.example.com/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cookies_may_go_to(c.origin, c.target), c.sent) << c.origin << " -> " << c.target;
}
