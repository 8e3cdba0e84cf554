/*
 * Checks the header text helpers. normalise_header_names raises the first letter of a name and
 * each letter after a dash, lowers none, leaves values alone and drops empty or colonless lines.
 * with_default_headers appends the default lines only for names the caller's text lacks, compared
 * without case.
 */
#include "net/request_headers.h"

#include <gtest/gtest.h>

TEST(RequestHeaders, NamesAreCapitalisedAndLinesWithoutColonDropped)
{
    struct Case
    {
        const char* name;
        const char* headers;
        const char* normalised;
    };
    const Case cases[] = {
        {"dashes", "x-requested-with: XMLHttpRequest", "X-Requested-With: XMLHttpRequest"},
        {"no dash: first letter only", "cOOKIE: a=B", "COOKIE: a=B"},
        {"value untouched", "accept: text/html; q=0.9", "Accept: text/html; q=0.9"},
        {"only the name before the first colon", "referer: http://a-b.example/x-y",
         "Referer: http://a-b.example/x-y"},
        {"empty and colonless lines dropped", "\r\nbroken\r\nhost: h\r\n\r\n", "Host: h"},
        {"double dash", "a--b: 1", "A--B: 1"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalise_header_names(c.headers), c.normalised) << c.name;
}

TEST(RequestHeaders, DefaultsAreAddedOnlyWhenMissingInAnyCase)
{
    // Accept-Language and Referer are already present in odd case, so only Accept, User-Agent and
    // the POST's Content-Type are appended, after the caller's lines and joined by CRLF.
    const std::string added =
        with_default_headers("ACCEPT-language: en\r\nreferer: x", "u", HttpMethod::Post);
    EXPECT_EQ(added, "ACCEPT-language: en\r\nreferer: x\r\nAccept: */*\r\nUser-Agent: "
                     "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
                     "Gecko) Chrome/88.0.4324.150 Safari/537.36 Edg/88.0.705.68\r\nContent-Type: "
                     "application/x-www-form-urlencoded");
}
