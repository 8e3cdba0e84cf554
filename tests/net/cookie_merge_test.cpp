/*
 * Tests merge_cookies, which joins the cookies kept so far with newly set ones into a single
 * header value.
 */
#include "net/cookie_merge.h"

#include <gtest/gtest.h>

TEST(CookieMerge, NewCookiesFirstThenOtherOldOnes)
{
    struct Case
    {
        const char* name;
        const char* old;
        const char* fresh;
        const char* merged;
    };
    // Newly set cookies lead, followed by old ones whose trimmed name was not set again. A value
    // of deleted drops that name from both sides. Identical pairs collapse, but one name with two
    // old values keeps both. Empty parts vanish at the ends and stay between cookies.
    const Case cases[] = {
        {"nothing", "", "", ""},
        {"only old", "a=1; b=2", "", "a=1; b=2"},
        {"only new", "", "a=1; b=2; ", "a=1; b=2"},
        {"new value replaces and leads", "a=1; sid=old; b=2", "sid=new; ", "sid=new; a=1; b=2"},
        {"names compared trimmed", "a=1;  sid=old", "sid =new; ", "sid =new; a=1"},
        {"deleted disappears", "a=1; sid=old", "sid=deleted; ", "a=1"},
        {"old deleted disappears too", "gone=deleted; a=1", "", "a=1"},
        {"duplicates kept once", "a=1; a=1", "b=2; b=2; ", "b=2; a=1"},
        {"same name twice in old both kept", "a=1; a=2", "", "a=1; a=2"},
        {"trailing semicolon without space", "a=1;", "b=2;", "b=2; a=1"},
        {"surrounding blanks", "  a=1  ", " b=2 ", "b=2; a=1"},
        {"part without value", "flag; a=1", "flag=on; ", "flag=on; a=1"},
        {"empty part in the middle kept", "a=1; ; b=2", "", "a=1; ; b=2"},
        {"empty set value leaves no dangling separator", "", "a=1; ; ", "a=1"},
        {"empty set value before old cookies", "b=2", "a=1; ; ", "a=1; ; b=2"},
        {"leading empty part", "", "; a=1; ", "a=1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(merge_cookies(c.old, c.fresh), c.merged) << c.name;
}
