/*
 * Checks the wbi helpers against a worked example and against each other. wbi_mixin_key turns two
 * keys into one. wbi_signed_query sorts the parameters by name, adds wts from the given time,
 * encodes the values and appends w_rid. That w_rid must equal wbi_signature of the parameters as
 * they arrive.
 */
#include "data/wbi_signature.h"

#include <gtest/gtest.h>

TEST(WbiSignature, PublishedExampleOfTheSite)
{
    const std::string mixin_key =
        wbi_mixin_key("7cd084941338484aae1ad9425b84077c", "49233f0f9f75f51d72dbd1aec9d243f7");
    EXPECT_EQ(mixin_key, "ea1db124af3c7062474693fa704f4ff8");
    EXPECT_EQ(wbi_signed_query({{"foo", "114"}, {"bar", "514"}, {"zab", "1919810"}}, mixin_key,
                               1702204169),
              "bar=514&foo=114&wts=1702204169&zab=1919810&w_rid=8f6f2b5b3d485fe1886cec6a0be8c5d4");
}

TEST(WbiSignature, ValuesAreFilteredAndEncodedBeforeSigning)
{
    struct Case
    {
        const char* value;
        const char* in_query;
    };
    // A space becomes %20, not +; the characters ' ( ) * ! are dropped; - _ . ~ stay as they are;
    // & = + are percent-encoded; other text goes out as its UTF-8 bytes.
    const Case cases[] = {
        {"a b", "a%20b"},          {"洛", "%E6%B4%9B"},        {"a-b_c.d~e", "a-b_c.d~e"},
        {"it's (a)*!", "its%20a"}, {"x&y=z+", "x%26y%3Dz%2B"},
    };
    for (const auto& [value, in_query] : cases) {
        const std::string query = wbi_signed_query({{"k", value}}, "key", 1);
        const std::string expected_start = std::string("k=") + in_query + "&wts=1&w_rid=";
        EXPECT_EQ(query.substr(0, expected_start.size()), expected_start) << value;
        // What the site checks: the signature of the parameters as they arrive.
        EXPECT_EQ(query.substr(expected_start.size()),
                  wbi_signature({{"k", value}, {"wts", "1"}}, "key"))
            << value;
    }
}

TEST(WbiSignature, ShortKeysGiveNoMixinKey)
{
    EXPECT_EQ(wbi_mixin_key("7cd084941338484aae1ad9425b84077c", "4932"), "");
}
